// Run in the page before its own script (evaluateOnNewDocument): counts the
// 2D textures WebGL itself holds, made and not yet deleted, and the bytes
// their pictures were given, whatever the game thinks it holds; and, since
// the page began, the textures made and how many times a texture was given a
// picture of each size ("WxH", level 0; new pixels into one it has are not).
// window.vovavaGLTextures() -> { count, bytes, made, sized }.
export function countGLTextures() {
  const gl = WebGL2RenderingContext.prototype;
  const live = new Map();  // texture -> bytes of its level 0
  const sizedAs = {};
  let made = 0;
  const units = new WeakMap();  // context -> { active unit, the 2D texture bound on each }
  const of = (ctx) => { if (!units.has(ctx)) units.set(ctx, { active: 0, bound: [] }); return units.get(ctx); };
  const after = (name, then) => {
    const f = gl[name];
    gl[name] = function () { const r = f.apply(this, arguments); then(this, arguments, r); return r; };
  };
  after("createTexture", (ctx, a, texture) => { if (texture) { live.set(texture, 0); made++; } });
  after("deleteTexture", (ctx, a) => { live.delete(a[0]); });
  after("activeTexture", (ctx, a) => { of(ctx).active = a[0] - ctx.TEXTURE0; });
  after("bindTexture", (ctx, a) => { if (a[0] === ctx.TEXTURE_2D) of(ctx).bound[of(ctx).active] = a[1]; });
  const sized = (ctx, a) => {
    const u = of(ctx);
    const texture = u.bound[u.active];
    if (a[0] !== ctx.TEXTURE_2D || a[1] !== 0 || !live.has(texture)) return;
    const [w, h] = typeof a[3] === "number" && typeof a[4] === "number" ? [a[3], a[4]]
      : a[5] && a[5].width ? [a[5].width, a[5].height] : [0, 0];  // from a picture
    if (!w) return;
    live.set(texture, w * h * 4);
    sizedAs[w + "x" + h] = (sizedAs[w + "x" + h] || 0) + 1;
  };
  after("texImage2D", sized);
  after("texStorage2D", (ctx, a) => {
    const u = of(ctx);
    if (a[0] !== ctx.TEXTURE_2D || !live.has(u.bound[u.active])) return;
    live.set(u.bound[u.active], a[3] * a[4] * 4);
    sizedAs[a[3] + "x" + a[4]] = (sizedAs[a[3] + "x" + a[4]] || 0) + 1;
  });
  window.vovavaGLTextures = () => {
    let bytes = 0;
    for (const b of live.values()) bytes += b;
    return { count: live.size, bytes, made, sized: { ...sizedAs } };
  };
}
