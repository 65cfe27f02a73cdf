// Measures the browser page in headless Chromium (software GL) over loopback:
// how long until the menu is on screen, how much was downloaded by then, and
// frames per second on the menu and on the polar map at 1024 x 768. A report,
// not a test: it prints what it measured and fails only when it cannot measure.
//
//   node bench/web/page-report.mjs --page build-web/web --modules build/tests/web/npm [--runs 3] [--profile] [--shots DIR]
import { spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const opt = (name, fallback) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const pageDir = opt("page", "build-web/web");
const modules = opt("modules", "build/tests/web/npm");
const runs = Number(opt("runs", "3"));
// --profile: where a polar map frame goes (the page's own work, WebGL calls, the GPU process).
const profile = process.argv.includes("--profile");
// --shots DIR: pictures of the first run's page for the docs (the intro, the menu, the polar map and its first level).
const shots = opt("shots", "");
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

const server = spawn("python3", [path.join(here, "../../web/serve.py"), "--root", pageDir, "--port", "0", "--quiet"],
  { stdio: ["ignore", "pipe", "inherit"] });
const origin = await new Promise((resolve) => server.stdout.once("data", (d) => resolve(/http:\/\/[0-9.:]+/.exec(String(d))[0])));

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1024,768"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

function walk(n, out = []) { if (n) { out.push(n); (n.children || []).forEach((c) => walk(c, out)); } return out; }
const has = (d, cls) => walk(d.root).some((n) => n.class === cls);

// Page frames per second over `seconds` of wall time (the game draws once a page frame).
const fps = (page, seconds) => page.evaluate((s) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const tick = (t) => { frames++; if (t - start < s * 1000) requestAnimationFrame(tick); else resolve(frames * 1000 / (t - start)); };
  requestAnimationFrame(tick);
}), seconds);

// Before the page's own script: times each frame callback and counts the WebGL calls made in it.
function countPageWork() {
  const w = window;
  w.vovavaProfile = { on: false, frames: [], calls: {} };
  const prof = w.vovavaProfile;
  const raf = w.requestAnimationFrame.bind(w);
  w.requestAnimationFrame = (cb) => raf((t) => {
    if (!prof.on) return cb(t);
    const start = performance.now();
    const before = Object.assign({}, prof.calls);
    cb(t);
    const took = performance.now() - start;
    const calls = {};
    for (const k in prof.calls) calls[k] = prof.calls[k] - (before[k] || 0);
    prof.frames.push({ ms: took, calls });
  });
  const gl = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(gl)) {
    const d = Object.getOwnPropertyDescriptor(gl, name);
    if (typeof d.value !== "function") continue;
    const f = d.value;
    gl[name] = function () { prof.calls[name] = (prof.calls[name] || 0) + 1; return f.apply(this, arguments); };
  }
}

// Frame by frame on the polar map for `seconds`: the page's own work (the
// game's frame, its WebGL calls included), and how busy the browser's
// threads were (from a trace of the same seconds).
async function profileFrames(page, seconds) {
  await page.tracing.start({ categories: ["toplevel", "gpu", "viz"] });
  await page.evaluate(() => { window.vovavaProfile.frames = []; window.vovavaProfile.on = true; });
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const frames = await page.evaluate(() => { window.vovavaProfile.on = false; return window.vovavaProfile.frames; });
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  const names = new Map();
  for (const e of trace.traceEvents) if (e.ph === "M" && e.name === "thread_name") names.set(e.pid + "/" + e.tid, e.args.name);
  const busy = new Map();
  for (const e of trace.traceEvents) {
    if (e.ph !== "X" || !e.dur || e.cat !== "toplevel") continue;
    const key = names.get(e.pid + "/" + e.tid) || "?";
    busy.set(key, (busy.get(key) || 0) + e.dur / 1000);
  }
  const ms = frames.map((f) => f.ms).sort((a, b) => a - b);
  const calls = {};
  for (const f of frames) for (const k in f.calls) calls[k] = (calls[k] || 0) + f.calls[k];
  return {
    frames: frames.length, medianMs: ms[Math.floor(ms.length / 2)], p95Ms: ms[Math.floor(ms.length * 0.95)],
    calls: Object.entries(calls).map(([k, v]) => [k, v / frames.length]).filter(([, v]) => v >= 0.5)
      .sort((a, b) => b[1] - a[1]),
    busy: [...busy.entries()].map(([k, v]) => [k, v / frames.length]).filter(([, v]) => v >= 0.1)
      .sort((a, b) => b[1] - a[1]),
  };
}

const profiles = [];
const results = [];
for (let run = 0; run < runs; run++) {
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    defaultViewport: { width: 1024, height: 768, hasTouch: true },
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "vovava-report-")) });
  const page = await browser.newPage();
  if (profile) await page.evaluateOnNewDocument(countPageWork);
  await page.goto(origin + "/?seed=1");
  await page.waitForFunction(() => !!window.vovava);
  await page.evaluate(() => window.vovava.ready);
  const ready = await page.evaluate(() => performance.now());
  const shot = async (name) => {
    if (shots && run === 0) await page.screenshot({ path: path.join(shots, name) });
  };
  if (shots) {
    await page.evaluate(() => window.vovava.command("wait 0.8"));  // the name fully in
    await shot("web-intro.png");
  }
  let menu = null;
  for (;;) {
    const d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
    if (has(d, "GameMenu") && !has(d, "GameLogo")) {
      menu = await page.evaluate(() => ({
        ms: performance.now(),
        bytes: performance.getEntriesByType("resource").reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0)
          + (performance.getEntriesByType("navigation")[0]?.transferSize || 0),
      }));
      break;
    }
    if (d.time > 30) throw new Error("no menu within 30 s of game time");
  }
  await page.evaluate(() => window.vovava.command("wait 1.5"));
  await shot("web-menu.png");
  const menuFps = await fps(page, 5);
  // The polar map: its logo is the last of the menu's worlds.
  let d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
  for (let i = 0; i < 6; i++) {
    const logo = walk(d.root).find((n) => n.texture === "games/ny-logo.png");
    if (logo.box[0] >= 0 && logo.box[0] + logo.box[2] <= d.visibleSize[0]) {
      const s = 768 / d.visibleSize[1];
      const t = await page.touchscreen.touchStart((logo.box[0] + logo.box[2] / 2) * s, 768 - (logo.box[1] + logo.box[3] / 2) * s);
      await new Promise((r) => setTimeout(r, 50));
      await t.end();
      break;
    }
    await page.evaluate(() => window.vovava.command("drag 1700 300 900 300 0.4"));
    await page.evaluate(() => window.vovava.command("wait 2"));
    d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
  }
  for (let i = 0; i < 200; i++) {
    d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
    if (has(d, "GameScenePolar") && !has(d, "GameMenu")) break;
    await page.evaluate(() => window.vovava.command("wait 0.1"));
  }
  await page.evaluate(() => window.vovava.command("wait 1"));
  const mapFps = await fps(page, 5);
  results.push({ ready, menu: menu.ms, bytes: menu.bytes, menuFps, mapFps });
  if (profile) profiles.push(await profileFrames(page, 3));
  if (shots && run === 0) {
    await shot("web-polar-map.png");
    d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
    const animal = walk(d.root).find((n) => n.class === "AnimalAnimation" && n.tag === 1).children[0];
    await page.evaluate((b) => window.vovava.command(`tap ${b[0] + b[2] / 2} ${b[1] + b[3] / 2}`), animal.box);
    for (let i = 0; i < 100 && !(has(d, "LevelScenePolar") && !has(d, "GameScenePolar")); i++) {
      await page.evaluate(() => window.vovava.command("wait 0.1"));
      d = JSON.parse(await page.evaluate(() => window.vovava.command("dump -")));
    }
    await page.evaluate(() => window.vovava.command("wait 1.5"));
    await shot("web-polar-level.png");
  }
  await browser.close();
}
server.kill();

const mib = (b) => (b / (1024 * 1024)).toFixed(1);
console.log("run  game-started-ms  menu-on-screen-ms  downloaded-MiB  menu-fps  polar-map-fps");
results.forEach((r, i) => console.log(
  `${i + 1}    ${r.ready.toFixed(0).padStart(15)}  ${r.menu.toFixed(0).padStart(17)}  ${mib(r.bytes).padStart(14)}  ${r.menuFps.toFixed(1).padStart(8)}  ${r.mapFps.toFixed(1).padStart(13)}`));
profiles.forEach((p, i) => {
  console.log(`\nrun ${i + 1}, polar map: ${p.frames} frames; the page's work a frame: median ${p.medianMs.toFixed(2)} ms, 95th pct ${p.p95Ms.toFixed(2)} ms`);
  console.log("  WebGL calls a frame: " + p.calls.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(", "));
  console.log("  busy ms a frame, by thread: " + p.busy.map(([k, v]) => `${k} ${v.toFixed(2)}`).join(", "));
});
