// Run in the page before its own script (evaluateOnNewDocument): counts the
// 2D textures WebGL itself holds, made and not yet deleted, and the bytes
// their pictures were given, whatever the game thinks it holds.
// window.vovavaGLTextures() -> { count, bytes }.
export function countGLTextures() {
  const gl = WebGL2RenderingContext.prototype;
  const live = new Map();  // texture -> bytes of its level 0
  const units = new WeakMap();  // context -> { active unit, the 2D texture bound on each }
  const of = (ctx) => { if (!units.has(ctx)) units.set(ctx, { active: 0, bound: [] }); return units.get(ctx); };
  const after = (name, then) => {
    const f = gl[name];
    gl[name] = function () { const r = f.apply(this, arguments); then(this, arguments, r); return r; };
  };
  after("createTexture", (ctx, a, texture) => { if (texture) live.set(texture, 0); });
  after("deleteTexture", (ctx, a) => { live.delete(a[0]); });
  after("activeTexture", (ctx, a) => { of(ctx).active = a[0] - ctx.TEXTURE0; });
  after("bindTexture", (ctx, a) => { if (a[0] === ctx.TEXTURE_2D) of(ctx).bound[of(ctx).active] = a[1]; });
  const sized = (ctx, a) => {
    const u = of(ctx);
    const texture = u.bound[u.active];
    if (a[0] !== ctx.TEXTURE_2D || a[1] !== 0 || !live.has(texture)) return;
    if (typeof a[3] === "number" && typeof a[4] === "number") live.set(texture, a[3] * a[4] * 4);
    else if (a[5] && a[5].width) live.set(texture, a[5].width * a[5].height * 4);  // from a picture
  };
  after("texImage2D", sized);
  after("texStorage2D", (ctx, a) => {
    const u = of(ctx);
    if (a[0] === ctx.TEXTURE_2D && live.has(u.bound[u.active])) live.set(u.bound[u.active], a[3] * a[4] * 4);
  });
  window.vovavaGLTextures = () => {
    let bytes = 0;
    for (const b of live.values()) bytes += b;
    return { count: live.size, bytes };
  };
}
