// Measures the browser page in headless Chromium (software GL) over loopback:
// how long until the menu is on screen and what was downloaded by then; then
// a child's way through the polar world (the menu, the tap on the world, its
// loading screen, the map, an animal's level and back), frame by frame: how
// long apart the frames came, how long the page's own work took in each, the
// game's heap and the pictures' WebGL memory, the browser's processes' memory
// and everything downloaded. A report, not a test: it prints what it measured
// and fails only when it cannot measure.
//
//   node bench/web/page-report.mjs --page build-web/web --modules build/tests/web/npm
//        [--runs 3] [--size 1024x768] [--dpr 1] [--profile] [--shots DIR] [--split]
//
// --size: the window in CSS pixels; --dpr: the device pixel ratio. The canvas
// is drawn at size x dpr pixels, and the game's own rule picks the picture set
// for that height (a tablet: --size 1024x768 --dpr 2, 2048 x 1536, full size).
import { createRequire } from "node:module";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { memoryDump } from "./memory-dumps.mjs";
import { countGLTextures } from "../../tests/web/gl-textures.mjs";
import { launchWithProfile } from "../../tests/web/chromium-profile.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const opt = (name, fallback) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const pageDir = opt("page", "build-web/web");
const modules = opt("modules", "build/tests/web/npm");
const runs = Number(opt("runs", "3"));
const [cssW, cssH] = opt("size", "1024x768").split("x").map(Number);
const dpr = Number(opt("dpr", "1"));
if (!(cssW > 0 && cssH > 0 && dpr > 0)) throw new Error("--size WxH and --dpr N, both positive");
// --profile: where a polar map frame goes (the page's own work, WebGL calls, the GPU process).
const profile = process.argv.includes("--profile");
// --split: what holds the renderer's and the GPU process's memory as each
// phase begins (and in the middle of the map's loading screen), from the
// browser's own memory dumps.
const split = process.argv.includes("--split");
// --shots DIR: pictures of the first run's page (the intro, the menu, the polar map and its first level).
const shots = opt("shots", "");
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");
const kLateMs = 33;  // a frame later than this is a frame a child sees missed

const server = spawn("python3", [path.join(here, "../../web/serve.py"), "--root", pageDir, "--port", "0", "--quiet"],
  { stdio: ["ignore", "pipe", "inherit"] });
const origin = await new Promise((resolve) => server.stdout.once("data", (d) => resolve(/http:\/\/[0-9.:]+/.exec(String(d))[0])));

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", `--window-size=${cssW},${cssH}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

function walk(n, out = []) { if (n) { out.push(n); (n.children || []).forEach((c) => walk(c, out)); } return out; }
const has = (d, cls) => walk(d.root).some((n) => n.class === cls);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Before the page's own script: every frame callback timed (when it started,
// how long it took, whether it answered one of this report's commands), the
// WebGL calls counted while --profile asks, and phases marked by the report.
function recordFrames(countCalls) {
  const w = window;
  const rec = w.vovavaFrames = { frames: [], marks: [], calls: {}, counting: false, answered: false,
    handedIn: 0, handingMs: 0, uploadMs: 0, atDecoder: 0, mostAtDecoder: 0 };
  const raf = w.requestAnimationFrame.bind(w);
  w.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    const before = rec.counting ? Object.assign({}, rec.calls) : null;
    rec.answered = false;
    rec.uploadMs = 0;
    cb(t);
    const f = { at: start, ms: performance.now() - start, answered: rec.answered,
      handedIn: rec.handedIn, handingMs: rec.handingMs, uploadMs: rec.uploadMs, atDecoder: rec.mostAtDecoder };
    rec.mostAtDecoder = rec.atDecoder;
    rec.handedIn = 0;
    rec.handingMs = 0;
    if (before) {
      f.calls = {};
      for (const k in rec.calls) f.calls[k] = rec.calls[k] - (before[k] || 0);
    }
    rec.frames.push(f);
  });
  w.vovavaMark = (label) => rec.marks.push({ label, at: performance.now() });
  // The decoded pictures the page's decoder hands back between frames: their
  // bytes and the main thread's time taking them into the game's heap.
  const PageWorker = w.Worker;
  // And how many pictures the page's decoder had at once (asked, not yet back).
  w.Worker = class extends PageWorker {
    postMessage(m, t) {
      if (m && m.bytes) rec.mostAtDecoder = Math.max(rec.mostAtDecoder, ++rec.atDecoder);
      return super.postMessage(m, t);
    }
    set onmessage(handler) {
      super.onmessage = (e) => {
        if (e.data && (e.data.last || e.data.failed)) rec.atDecoder--;
        const start = performance.now();
        handler(e);
        rec.handingMs += performance.now() - start;
        if (e.data && e.data.width) rec.handedIn += e.data.width * e.data.rows * 4;
      };
    }
  };
  // The heap's growth: how often and how long each took.
  const grow = WebAssembly.Memory.prototype.grow;
  rec.growths = [];
  WebAssembly.Memory.prototype.grow = function () {
    const start = performance.now();
    try { return grow.apply(this, arguments); } finally {
      rec.growths.push({ at: start, ms: performance.now() - start, bytes: this.buffer.byteLength });
    }
  };
  // The time uploads take in the page (a software GL's process may hold them up).
  const gl = WebGL2RenderingContext.prototype;
  for (const name of ["texImage2D", "texSubImage2D"]) {
    const f = gl[name];
    gl[name] = function () {
      const start = performance.now();
      try { return f.apply(this, arguments); } finally { rec.uploadMs += performance.now() - start; }
    };
  }
  if (!countCalls) return;
  for (const name of Object.getOwnPropertyNames(gl)) {
    const d = Object.getOwnPropertyDescriptor(gl, name);
    if (typeof d.value !== "function") continue;
    const f = d.value;
    gl[name] = function () { if (rec.counting) rec.calls[name] = (rec.calls[name] || 0) + 1; return f.apply(this, arguments); };
  }
}

// The game's memory as the page sees it: the heap's size (it only grows, so
// this is its peak), the bytes in use in it and the most it ever held, the
// pictures' WebGL bytes now and the most since the last mark (which resets it).
// And the resource files in the page's file system (the packages' files, held there).
const gameMemory = (page, reset) => page.evaluate((reset) => {
  const m = (what) => Module._vovava_memory(what);
  const filed = (dir) => Module.FS.readdir(dir).filter((n) => n !== "." && n !== "..").reduce((sum, n) => {
    const st = Module.FS.stat(dir + "/" + n);
    return sum + (Module.FS.isDir(st.mode) ? filed(dir + "/" + n) : st.size);
  }, 0);
  const gl = window.vovavaGLTextures();
  const out = { heap: Module.HEAPU8.buffer.byteLength, inUse: m(3), reached: m(4), textures: m(0), peakTextures: m(1),
    files: filed("/assets"), glTextures: gl.count, glBytes: gl.bytes, glMade: gl.made,
    peak: Module._vovava_heap_peak ? JSON.parse(Module.UTF8ToString(Module._vovava_heap_peak())) : null };
  if (reset) m(2);
  return out;
}, reset);

// The browser's own processes under this run (renderer, GPU, ...) by type,
// each type's largest one: resident memory now and at its highest, from /proc.
function processMemory(rootPid) {
  const children = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch { /* gone meanwhile */ }
  }
  const byType = {};
  const visit = (pid) => {
    try {
      // Chromium rewrites its children's command lines, with spaces between the words.
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0\s]+/);
      const type = (cmd.find((a) => a.startsWith("--type=")) || "--type=browser").slice(7);
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      const kb = (key) => Number((new RegExp(key + ":\\s+(\\d+)").exec(status) || [0, 0])[1]) * 1024;
      const t = byType[type] || (byType[type] = { rss: 0, hwm: 0, count: 0 });
      t.rss = Math.max(t.rss, kb("VmRSS"));
      t.hwm = Math.max(t.hwm, kb("VmHWM"));
      t.count++;
    } catch { /* gone meanwhile */ }
    for (const c of children.get(pid) || []) visit(c);
  };
  visit(rootPid);
  return byType;
}

// The renderer's and the GPU process's resident memory, sampled every 100 ms:
// the most since the last take().
function sampleProcesses(rootPid) {
  let most = {};
  const tick = () => {
    for (const [k, v] of Object.entries(processMemory(rootPid))) most[k] = Math.max(most[k] || 0, v.rss);
  };
  const timer = setInterval(tick, 100);
  return {
    take() { tick(); const m = most; most = {}; return m; },
    stop() { clearInterval(timer); },
  };
}

// What the page fetched so far, by file (resource timing; the page itself too).
const downloads = (page) => page.evaluate(() => [
  ...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource"),
].map((e) => ({ name: new URL(e.name).pathname, bytes: e.transferSize || e.encodedBodySize || 0, at: e.responseEnd })));

async function dump(page) { return JSON.parse(await page.evaluate(() => window.vovava.command("dump -"))); }
async function waitUntil(page, ok, what, seconds = 30) {
  for (let i = 0; i < seconds * 10; i++) {
    const d = await dump(page);
    if (ok(d)) return d;
    await page.evaluate(() => window.vovava.command("wait 0.1"));
  }
  throw new Error("not reached within " + seconds + " s of game time: " + what);
}

// Frame by frame on the polar map for `seconds`: the WebGL calls a frame and
// how busy the browser's threads were (from a trace of the same seconds).
async function profileFrames(page, seconds) {
  await page.tracing.start({ categories: ["toplevel", "gpu", "viz"] });
  const from = await page.evaluate(() => { window.vovavaFrames.counting = true; return window.vovavaFrames.frames.length; });
  await sleep(seconds * 1000);
  const frames = await page.evaluate((from) => { window.vovavaFrames.counting = false; return window.vovavaFrames.frames.slice(from); }, from);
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
  for (const f of frames) for (const k in f.calls || {}) calls[k] = (calls[k] || 0) + f.calls[k];
  return {
    frames: frames.length, medianMs: ms[Math.floor(ms.length / 2)], p95Ms: ms[Math.floor(ms.length * 0.95)],
    calls: Object.entries(calls).map(([k, v]) => [k, v / frames.length]).filter(([, v]) => v >= 0.5)
      .sort((a, b) => b[1] - a[1]),
    busy: [...busy.entries()].map(([k, v]) => [k, v / frames.length]).filter(([, v]) => v >= 0.1)
      .sort((a, b) => b[1] - a[1]),
  };
}

// Each phase's frames: how far apart they came (what a child sees; with
// SwiftShader's drawing in it whenever the page waits for it) and the page's
// own work in each. A frame that answered one of this report's commands (a
// scene dump costs a few ms), and the gap after it, are counted apart.
function phaseFigures(rec) {
  const out = [];
  const longest = (xs) => Math.max(0, ...xs);
  for (let m = 0; m < rec.marks.length; m++) {
    const from = rec.marks[m].at, to = m + 1 < rec.marks.length ? rec.marks[m + 1].at : Infinity;
    const idx = [];
    rec.frames.forEach((f, i) => { if (f.at >= from && f.at < to && i > 0) idx.push(i); });
    if (!idx.length) continue;
    const fr = rec.frames;
    const gaps = idx.filter((i) => !fr[i - 1].answered).map((i) => fr[i].at - fr[i - 1].at);
    const work = idx.filter((i) => !fr[i].answered).map((i) => fr[i].ms).sort((a, b) => a - b);
    const answered = idx.filter((i) => fr[i].answered);
    const first = fr[idx[0]].at, last = fr[idx[idx.length - 1]].at;
    out.push({
      label: rec.marks[m].label, frames: idx.length, ms: (m + 1 < rec.marks.length ? to : fr[fr.length - 1].at) - from,
      fps: idx.length > 1 ? (idx.length - 1) * 1000 / (last - first) : 0,
      longestGap: longest(gaps), lateGaps: gaps.filter((g) => g > kLateMs).length,
      medianWork: work[Math.floor(work.length / 2)] || 0, longestWork: longest(work),
      lateWork: work.filter((w) => w > kLateMs).length,
      handedIn: idx.reduce((t, i) => t + fr[i].handedIn, 0), longestHanding: longest(idx.map((i) => fr[i].handingMs)),
      atDecoder: longest(idx.map((i) => fr[i].atDecoder)),
      worst: idx.filter((i) => !fr[i].answered).sort((a, b) => fr[b].ms - fr[a].ms).slice(0, 3)
        .map((i) => [fr[i].ms, fr[i].handedIn, fr[i].uploadMs]),
      growths: rec.growths.filter((g) => g.at >= from && g.at < to),
      answered: answered.length, longestAnswered: longest(answered.map((i) => fr[i].ms)),
      longestAnsweredGap: longest(answered.filter((i) => i + 1 < fr.length).map((i) => fr[i + 1].at - fr[i].at)),
    });
  }
  return out;
}

const results = [];
const profiles = [];
for (let run = 0; run < runs; run++) {
  const browser = await launchWithProfile(puppeteer, { executablePath: "/usr/bin/chromium", headless: true, args,
    defaultViewport: { width: cssW, height: cssH, deviceScaleFactor: dpr, hasTouch: true } }, "vovava-report-");
  const page = await browser.newPage();
  // What the browser holds with a blank page, before the game's.
  const sampler = sampleProcesses(browser.process().pid);
  await sleep(1000);
  const blank = sampler.take();
  const splits = split ? [{ label: "blank page", ...(await memoryDump(browser)) }] : [];
  await page.evaluateOnNewDocument(countGLTextures);
  await page.evaluateOnNewDocument(recordFrames, profile);
  await page.goto(origin + "/?seed=1");
  await page.evaluate(() => window.vovavaMark("starting"));
  await page.waitForFunction(() => !!window.vovava);
  await page.evaluate(() => window.vovava.ready);
  const ready = await page.evaluate(() => {
    const answer = Module.vovavaAnswer;
    Module.vovavaAnswer = function () { window.vovavaFrames.answered = true; return answer.apply(this, arguments); };
    return performance.now();
  });
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, window.vovava.resourceSet()]);
  const memory = [{ label: "blank page", heap: 0, inUse: 0, reached: 0, textures: 0, peakTextures: 0, files: 0,
    glTextures: 0, glBytes: 0, glMade: 0,
    renderer: blank.renderer || 0, gpu: blank["gpu-process"] || 0 }];
  const note = async (label) => {
    const rss = sampler.take();
    memory.push({ label, ...(await gameMemory(page, true)), renderer: rss.renderer || 0, gpu: rss["gpu-process"] || 0 });
    if (split) splits.push({ label, ...(await memoryDump(browser)) });
  };
  const mark = async (label) => { await note(label); await page.evaluate((l) => window.vovavaMark(l), label); };
  const shot = async (name) => {
    if (shots && run === 0) await page.screenshot({ path: path.join(shots, name) });
  };
  await mark("intro");
  if (shots) {
    await page.evaluate(() => window.vovava.command("wait 0.8"));  // the name fully in
    await shot("web-intro.png");
  }
  let menu = null;
  let logo = false;
  for (;;) {
    const d = await dump(page);
    // The intro phase is the company's clip; the game logo's follows.
    if (!logo && has(d, "GameLogo")) {
      logo = true;
      await mark("game logo");
    }
    if (has(d, "GameMenu") && !has(d, "GameLogo")) {
      menu = await page.evaluate(() => performance.now());
      break;
    }
    if (d.time > 30) throw new Error("no menu within 30 s of game time");
    await page.evaluate(() => window.vovava.command("wait 0.1"));  // most frames free of the dumps
  }
  const menuBytes = (await downloads(page)).filter((e) => e.at <= menu).reduce((s, e) => s + e.bytes, 0);
  await page.evaluate(() => window.vovava.command("wait 1.5"));
  await shot("web-menu.png");
  await mark("menu");
  await sleep(5000);
  // The polar map: its logo is the last of the menu's worlds.
  let d = await dump(page);
  for (let i = 0; i < 6; i++) {
    const logo = walk(d.root).find((n) => n.texture && n.texture.endsWith("games/ny-logo.png"));
    if (logo.box[0] >= 0 && logo.box[0] + logo.box[2] <= d.visibleSize[0]) {
      const s = cssH / d.visibleSize[1];
      await mark("menu to map");
      const t = await page.touchscreen.touchStart((logo.box[0] + logo.box[2] / 2) * s, cssH - (logo.box[1] + logo.box[3] / 2) * s);
      await sleep(50);
      await t.end();
      if (split) {
        // The map's pictures on their way in, under the loading screen.
        await sleep(1500);
        splits.push({ label: "map loading", ...(await memoryDump(browser)) });
      }
      break;
    }
    await page.evaluate(() => window.vovava.command("drag 1700 300 900 300 0.4"));
    await page.evaluate(() => window.vovava.command("wait 2"));
    d = await dump(page);
  }
  await waitUntil(page, (x) => has(x, "GameScenePolar") && !has(x, "GameMenu"), "the polar map");
  await page.evaluate(() => window.vovava.command("wait 1.5"));  // its fade
  await mark("polar map");
  await sleep(5000);
  if (profile) profiles.push(await profileFrames(page, 3));
  await shot("web-polar-map.png");
  d = await dump(page);
  const animal = walk(d.root).find((n) => n.class === "AnimalAnimation" && n.tag === 1).children[0];
  await mark("map to level");
  await page.evaluate((b) => window.vovava.command(`tap ${b[0] + b[2] / 2} ${b[1] + b[3] / 2}`), animal.box);
  await waitUntil(page, (x) => has(x, "LevelScenePolar") && !has(x, "GameScenePolar"), "polar level 1");
  await page.evaluate(() => window.vovava.command("wait 1.5"));
  await mark("polar level");
  await sleep(5000);
  await shot("web-polar-level.png");
  await mark("level to map");
  await page.evaluate(() => window.vovava.command("key back"));
  await waitUntil(page, (x) => has(x, "GameScenePolar") && !has(x, "LevelScenePolar"), "back on the polar map");
  await page.evaluate(() => window.vovava.command("wait 1.5"));
  await mark("end");
  const rec = await page.evaluate(() => window.vovavaFrames);
  const files = await downloads(page);
  const processes = processMemory(browser.process().pid);
  sampler.stop();
  results.push({ ready, menu, menuBytes, canvas, phases: phaseFigures(rec), marks: rec.marks, memory, files, processes, splits });
  await browser.close();
}
server.kill();

const mib = (b) => (b / (1024 * 1024)).toFixed(1);
const f1 = (x) => x.toFixed(1);
console.log(`window ${cssW} x ${cssH} CSS px at device pixel ratio ${dpr}: canvas ${results[0].canvas[0]} x ${results[0].canvas[1]}, picture set ${results[0].canvas[2]}`);
console.log("\nrun  game-started-ms  menu-on-screen-ms  downloaded-by-menu-MiB  menu-fps  polar-map-fps");
results.forEach((r, i) => {
  const fps = (l) => (r.phases.find((p) => p.label === l) || { fps: 0 }).fps;
  console.log(`${i + 1}    ${r.ready.toFixed(0).padStart(15)}  ${r.menu.toFixed(0).padStart(17)}  ${mib(r.menuBytes).padStart(22)}  ${f1(fps("menu")).padStart(8)}  ${f1(fps("polar map")).padStart(13)}`);
});
results.forEach((r, i) => {
  console.log(`\nrun ${i + 1}: frames by phase (gap: from one frame's start to the next's; work: the page's own, the game's frame and its WebGL calls)`);
  console.log("phase         lasted-ms  frames   fps  longest-gap-ms  gaps>33  work-median-ms  work-longest-ms  work>33  decoded-in-MiB  longest-taking-in-ms  most-at-decoder  with-report-command: frames, longest gap / work ms");
  for (const p of r.phases) {
    console.log(`${p.label.padEnd(12)}  ${p.ms.toFixed(0).padStart(9)}  ${String(p.frames).padStart(6)}  ${f1(p.fps).padStart(4)}  ${f1(p.longestGap).padStart(14)}  ${String(p.lateGaps).padStart(7)}  ${p.medianWork.toFixed(2).padStart(14)}  ${f1(p.longestWork).padStart(15)}  ${String(p.lateWork).padStart(7)}  ${mib(p.handedIn).padStart(14)}  ${f1(p.longestHanding).padStart(20)}  ${String(p.atDecoder).padStart(15)}  ${p.answered}, ${f1(p.longestAnsweredGap)} / ${f1(p.longestAnswered)}`);
  }
  const grew = r.phases.flatMap((p) => p.growths.map((g) => `${p.label}: to ${mib(g.bytes)} MiB in ${g.ms.toFixed(2)} ms`));
  console.log("the heap grew: " + (grew.length ? grew.join(", ") : "never"));
  console.log("the longest frames' own work, ms (of it uploading, ms; MiB of decoded pictures taken in just before): " + r.phases
    .map((p) => `${p.label}: ` + p.worst.map(([ms, b, u]) => `${f1(ms)} (${f1(u)}; ${mib(b)})`).join(" ")).join("; "));
  console.log("memory, MiB, as each phase begins: the heap's size (it never shrinks) and its bytes in use; the pictures'");
  console.log("WebGL memory now and the most in the phase before; the textures WebGL holds now (made, not deleted) and");
  console.log("their bytes, and the textures made in the phase before; the renderer's and the GPU process's most");
  console.log("resident in the phase before");
  console.log("phase         heap  in-use  (most)  textures  (most)  webgl-textures  (MiB)  (made)  files  renderer  gpu-process");
  r.memory.forEach((m, i) => {
    const made = i > 0 ? m.glMade - r.memory[i - 1].glMade : 0;
    console.log(`${m.label.padEnd(12)}  ${mib(m.heap).padStart(4)}  ${mib(m.inUse).padStart(6)}  ${mib(m.reached).padStart(6)}  ${mib(m.textures).padStart(8)}  ${mib(m.peakTextures).padStart(6)}  ${String(m.glTextures).padStart(14)}  ${mib(m.glBytes).padStart(5)}  ${String(made).padStart(6)}  ${mib(m.files).padStart(5)}  ${mib(m.renderer).padStart(8)}  ${mib(m.gpu).padStart(11)}`);
  });
  console.log("the heap's high, MiB, as each phase begins, and what it held when it last rose (vovava_heap_peak): in use,");
  console.log("of it pictures waiting for upload, being cut into tiles, coming in from the decoder, images kept for pixel reads");
  let lastPeak = -1;
  for (const m of r.memory) {
    const p = m.peak;
    if (!p || !p.heap || p.heap === lastPeak) continue;
    lastPeak = p.heap;
    const where = [...r.marks].reverse().find((k) => k.at <= p.at);
    console.log(`${m.label.padEnd(12)}  high ${mib(p.heap).padStart(5)} (in ${where ? where.label : "?"}): in use ${mib(p.inUse)}, waiting upload ${mib(p.waitingUpload)}, cutting ${mib(p.cutting)}, coming in ${mib(p.comingIn)}, images ${mib(p.images)}; decoded on the main thread so far ${p.mainThreadDecodes}`);
  }
  if (r.splits.length) {
    console.log("what holds the memory, MiB, from the browser's memory dumps as each phase begins: each process's own");
    console.log("memory (private footprint), its most resident since the dump before, and its allocators' dumps (the");
    console.log("files above are inside the array buffers); unsplit: its own memory less what the dumps name, in the");
    console.log("renderer the game's heap (the most it held is above) and its compiled code; then what the renderer");
    console.log("names but does not hold itself (the canvas's frames in the GPU process, buffers shared with it)");
    const rowText = (rows) => rows.filter(([, b]) => b >= 0.5 * 1024 * 1024).map(([k, b]) => `${k} ${mib(b)}`).join(", ");
    for (const s of r.splits) {
      for (const type of ["renderer", "gpu"]) {
        const p = s[type];
        if (!p) continue;
        const elsewhere = p.elsewhere.length ? `; not its own: ${rowText(p.elsewhere)}` : "";
        console.log(`${s.label.padEnd(12)}  ${type.padEnd(8)}  own ${mib(p.footprint).padStart(5)}  most ${mib(p.peak).padStart(5)}: ${rowText(p.rows)}; unsplit ${mib(p.footprint - p.counted)}${elsewhere}`);
      }
    }
  }
 console.log("browser processes, the largest of each kind, resident MiB at the end / highest: " + Object.entries(r.processes)
    .map(([k, v]) => `${k}${v.count > 1 ? " x" + v.count : ""} ${mib(v.rss)} / ${mib(v.hwm)}`).join(", "));
  const total = r.files.reduce((s, e) => s + e.bytes, 0);
  console.log(`downloaded in all ${mib(total)} MiB: ` + r.files.filter((e) => e.bytes > 64 * 1024)
    .map((e) => `${e.name.replace(/^\//, "")} ${mib(e.bytes)}`).join(", "));
});
profiles.forEach((p, i) => {
  console.log(`\nrun ${i + 1}, polar map: ${p.frames} frames; the page's work a frame: median ${p.medianMs.toFixed(2)} ms, 95th pct ${p.p95Ms.toFixed(2)} ms`);
  console.log("  WebGL calls a frame: " + p.calls.map(([k, v]) => `${k} ${v.toFixed(1)}`).join(", "));
  console.log("  busy ms a frame, by thread: " + p.busy.map(([k, v]) => `${k} ${v.toFixed(2)}`).join(", "));
});
