// The game's page in a real headless Chromium, driven over the DevTools
// protocol (puppeteer-core): the page is served on loopback, touches are real
// touch events, the game is read back through window.vovava.command("dump -").
//
//   node browser.test.mjs --page DIR --assets DIR --modules DIR [--chromium PATH]
//
// --page: the bundle (build-web/web); --assets: the resource root the bundle
// was made from (to find opaque pixels of a part); --modules: the folder whose
// node_modules holds puppeteer-core (installed from this folder's lock file).
import { test as nodeTest, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import http from "node:http";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { databaseProbe } from "./database-probe.mjs";
import { countGLTextures } from "./gl-textures.mjs";
import { readPngAlpha } from "./png.mjs";
import { launchWithProfile } from "./chromium-profile.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const opt = (name, fallback) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const pageDir = opt("page");
const assets = opt("assets");
const modules = opt("modules");
const chromium = opt("chromium", "/usr/bin/chromium");
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

let server;
let origin;
const browsers = [];

// A test's browsers close as it ends: a page left open goes on drawing the
// game, and a suite's worth of them slowed every test after it.
const test = (name, fn) => nodeTest(name, async (t) => {
  const first = browsers.length;
  try {
    return await fn(t);
  } finally {
    for (const b of browsers.splice(first)) await b.close().catch(() => {});
  }
});

before(async () => {
  server = spawn("python3", [path.join(here, "../../web/serve.py"), "--root", pageDir, "--port", "0", "--quiet"],
    { stdio: ["ignore", "pipe", "inherit"] });
  origin = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      m ? resolve(m[0].slice(0, -1)) : reject(new Error("server said: " + d));
    });
    server.once("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
});

after(async () => {
  for (const b of browsers) await b.close().catch(() => {});
  if (server) server.kill();
});

async function launch(extraArgs = []) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1024,768",
    "--autoplay-policy=user-gesture-required", ...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await launchWithProfile(puppeteer, {
    executablePath: chromium, headless: true, args,
    defaultViewport: { width: 1024, height: 768, hasTouch: true },
  });
  browsers.push(browser);
  return browser;
}

// A page whose uncaught errors and console errors are kept for the test to check.
async function openPage(browser, query = "?seed=1", beforeLoad = null) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  page.errors = [];
  page.logs = [];
  page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
  page.on("console", (m) => {
    page.logs.push(m.text());
    if (m.type() === "error") page.errors.push("console: " + m.text());
  });
  await page.goto(origin + "/" + query);
  return page;
}

// --- the game through window.vovava -----------------------------------------

class Game {
  constructor(page) { this.page = page; }
  async ready() {
    await this.page.waitForFunction(() => !!window.vovava, { timeout: 30000 });
    await this.page.evaluate(() => window.vovava.ready);
  }
  command(line) { return this.page.evaluate((l) => window.vovava.command(l), line); }
  async dump() { return JSON.parse(await this.command("dump -")); }
  wait(seconds) { return this.command("wait " + seconds); }
  async until(predicate, what, seconds, step = 0.1) {
    for (let waited = 0; ; waited += step) {
      const d = await this.dump();
      if (predicate(d)) return d;
      assert.ok(waited < seconds, `${what}: not within ${seconds} s of game time (at ${d.time.toFixed(2)})`);
      await this.wait(step);
    }
  }
  async readData(name) {
    return this.page.evaluate((n) => {
      try { return Module.FS.readFile("/data/" + n, { encoding: "utf8" }); } catch (e) { return null; }
    }, name);
  }

  // Design points (origin bottom left) to the page's CSS pixels.
  async toPage(d, p) {
    const h = await this.page.evaluate(() => document.getElementById("canvas").clientHeight);
    const s = h / d.visibleSize[1];
    return [p[0] * s, h - p[1] * s];
  }
  async tap(d, p) {
    const [x, y] = await this.toPage(d, p);
    const t = await this.page.touchscreen.touchStart(x, y);
    await sleep(50);
    await t.end();
  }
  async drag(d, from, to, seconds) {
    const [x0, y0] = await this.toPage(d, from);
    const [x1, y1] = await this.toPage(d, to);
    const t = await this.page.touchscreen.touchStart(x0, y0);
    const steps = Math.max(2, Math.round(seconds * 60));
    for (let i = 1; i <= steps; i++) {
      await t.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      await sleep(16);
    }
    await sleep(50);
    await t.end();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The browser's window minimised and brought back: the page hidden and shown as on a tablet.
async function setHidden(page, hidden) {
  const cdp = await page.createCDPSession();
  const { windowId } = await cdp.send("Browser.getWindowForTarget");
  await cdp.send("Browser.setWindowBounds", { windowId, bounds: { windowState: hidden ? "minimized" : "normal" } });
  await page.waitForFunction((h) => document.visibilityState === (h ? "hidden" : "visible"), { polling: 50 }, hidden);
  await cdp.detach();
}

function* walk(node) {
  if (!node) return;
  yield node;
  for (const c of node.children || []) yield* walk(c);
}
const all = (d, cls, root) => [...walk(root || d.root)].filter((n) => !cls || n.class === cls);
const one = (d, cls) => all(d, cls)[0] || null;
const centre = (b) => [b[0] + b[2] / 2, b[1] + b[3] / 2];
const onScreen = (b, d) => b[0] >= 0 && b[1] >= 0 && b[0] + b[2] <= d.visibleSize[0] && b[1] + b[3] <= d.visibleSize[1];
const inside = (p, b) => b[0] <= p[0] && p[0] <= b[0] + b[2] && b[1] <= p[1] && p[1] <= b[1] + b[3];

const isMenu = (d) => one(d, "GameMenu") && !one(d, "GameLogo");
const isMap = (d) => !!one(d, "GameScenePolar");
const isLevel = (d) => !!one(d, "LevelScenePolar");

async function toMenu(game) {
  await game.until(isMenu, "the game menu", 30, 0.25);
  await game.wait(1.2);  // the fade in
}

// Brings the polar logo into view in the menu and taps it.
async function openPolarLogoTap(game) {
  let d = await game.dump();
  let logo;
  for (let i = 0; i < 6; i++) {
    logo = all(d, "Button").find((n) => n.texture === "games/ny-logo.png");
    assert.ok(logo, "no polar logo in the menu");
    if (onScreen(logo.box, d)) break;
    await game.drag(d, [1700, 300], [900, 300], 0.4);
    await game.wait(2.0);  // it coasts to a stop
    d = await game.dump();
  }
  assert.ok(onScreen(logo.box, d), "the polar logo never came into view");
  await game.tap(d, centre(logo.box));
}

async function openPolarMap(game) {
  await openPolarLogoTap(game);
  await game.until((x) => isMap(x) && !one(x, "GameMenu"), "the polar map after the menu", 20);
  await game.wait(0.6);  // the fade
  return game.dump();
}

// A fresh page's game brought to the polar map through the menu, as a child goes.
async function onPolarMap() {
  const page = await openPage(await launch());
  const game = new Game(page);
  await game.ready();
  await toMenu(game);
  return { page, game, d: await openPolarMap(game) };
}

function animalPicture(d, level) {
  const map = one(d, "GameScenePolar");
  const a = all(d, "AnimalAnimation", map).find((n) => n.tag === level);
  assert.ok(a && a.children.length, "no animal " + level + " on the map");
  return a.children[0];
}

function marker(d, level) {
  const map = one(d, "GameScenePolar");
  return all(d, null, map).find((n) => n.tag === level &&
    ["ui/arrow.png", "ui/star.png", "ui/star-on.png"].includes(n.texture)) || null;
}

// Points over opaque pixels of `part` not covered by the parts drawn above it.
function grabPoints(folder, part, above) {
  const pic = readPngAlpha(path.join(assets, folder, part.texture));
  const covers = above.map((p) => [p.box, readPngAlpha(path.join(assets, folder, p.texture))]);
  const opaque = [];
  for (let y = 0; y < pic.height; y += 3)
    for (let x = 0; x < pic.width; x += 3) if (pic.alpha[y][x] > 200) opaque.push([x, y]);
  assert.ok(opaque.length, part.texture + " has no opaque pixels");
  const mx = opaque.reduce((s, p) => s + p[0], 0) / opaque.length;
  const my = opaque.reduce((s, p) => s + p[1], 0) / opaque.length;
  opaque.sort((a, b) => ((a[0] - mx) ** 2 + (a[1] - my) ** 2) - ((b[0] - mx) ** 2 + (b[1] - my) ** 2));
  const b = part.box;
  const world = ([x, y]) => [b[0] + (x + 0.5) / pic.width * b[2], b[1] + (1 - (y + 0.5) / pic.height) * b[3]];
  const covered = (p) => covers.some(([cb, c]) => {
    if (!inside(p, cb)) return false;
    const cx = Math.floor((p[0] - cb[0]) / cb[2] * c.width);
    const cy = Math.floor((1 - (p[1] - cb[1]) / cb[3]) * c.height);
    return cx >= 0 && cx < c.width && cy >= 0 && cy < c.height && c.alpha[cy][cx] > 0;
  });
  const points = [];
  for (const px of opaque) {
    const p = world(px);
    if (!covered(p)) points.push(p);
    if (points.length >= 3) break;
  }
  return points;
}

async function solvePolarLevel(game, level) {
  const partName = new RegExp(`^polar/animals/cut/${level}-cut-(\\d+)\\.png$`);
  for (let attempt = 1; ; attempt++) {
    const d = await game.dump();
    const scene = one(d, "LevelScenePolar");
    const outline = all(d, "Sprite", scene).find((n) => n.texture === `polar/animals/cut/${level}-empty.png`);
    assert.ok(outline, "level " + level + " has no outline");
    const parts = scene.children.filter((n) => n.class === "Sprite" && partName.test(n.texture || ""));
    assert.equal(parts.length, 10, "level " + level + " shows " + parts.length + " parts");
    const [ox, oy] = outline.box;
    const loose = parts.filter((p) => Math.hypot(p.box[0] - ox, p.box[1] - oy) > 1.0);
    if (!loose.length) return d;
    assert.ok(attempt <= 40, `level ${level}: ${loose.length} parts still loose after ${attempt - 1} drags`);
    // Children come in draw order: the last loose part lies on top.
    const target = attempt % 2 ? loose[loose.length - 1] : loose[0];
    const above = loose.slice(loose.indexOf(target) + 1);
    // The picture set's folder: the first search path may be the language's, inside it.
    const points = grabPoints(d.resourceFolder.split("/")[0], target, above);
    assert.ok(points.length, "no free spot to take " + target.texture + " by");
    const start = points[Math.floor(attempt / 2) % points.length];
    const end = [start[0] + ox - target.box[0], start[1] + oy - target.box[1]];
    await game.drag(d, start, end, 0.3);
    await game.wait(0.6);  // the snap into place
  }
}

const progressOf = (xml, level) => {
  const m = new RegExp(`<key>${level}</key>\\s*<integer>(\\d+)</integer>`).exec(xml || "");
  return m ? Number(m[1]) : null;
};

// --- the tests ------------------------------------------------------------------

test("the menu, polar level 1 played with touches in German, and the level still done after a reload", async () => {
  const browser = await launch();
  const page = await openPage(browser, "?seed=1&lang=de");
  const game = new Game(page);
  await game.ready();
  assert.equal(await page.evaluate(() => window.vovava.resourceSet()), "ipad", "768 pixels high takes the half-size set");
  await toMenu(game);
  const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // Headless Chromium lets sound play at once; a browser on a tablet holds it
  // until the first touch, as it is here.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await sound(), "suspended");

  let d = await openPolarMap(game);
  assert.equal(await sound(), "running", "the first touch did not start the sound");
  assert.equal(marker(d, 1).texture, "ui/arrow.png", "level 1 is not the next level on a first visit");
  await game.tap(d, centre(animalPicture(d, 1).box));
  await game.until((x) => isLevel(x) && !isMap(x), "level 1 after the tap", 10);
  await game.wait(1.2);
  await solvePolarLevel(game, 1);
  await game.until((x) => all(x, "Button").some((n) => n.texture === "ui/next-button.png" && n.visible &&
    n.opacity === 255), "the next button of level 1", 20, 0.25);
  // ?lang=de: the name plate in German, the spoken name from the language's own folder.
  d = await game.until((x) => all(x, "Label").some((n) => n.text === "VIELFRAẞ"), "the German name plate", 10);
  assert.ok(!all(d, "Label").some((n) => n.text === "WOLVERINE"), "the English name shows too");
  assert.ok(await page.evaluate(() => Module.FS.analyzePath("/assets/ipad/de/sounds/1.mp3").exists),
    "the page's packages lack the German names");
  assert.deepEqual(await page.evaluate(() => window.vovava.packagesLoaded().sort()), ["common", "de", "polar"],
    "the page fetched another language's names, or not the German ones");
  assert.equal(progressOf(await game.readData("gamePolar.xml"), 1), 4, "level 1 is not saved as done");
  assert.equal(await page.evaluate(() => window.vovava.saved()), true, "the progress was not stored");

  await page.reload();
  await game.ready();
  assert.equal(progressOf(await game.readData("gamePolar.xml"), 1), 4, "level 1 is not done after the reload");
  await toMenu(game);
  d = await openPolarMap(game);
  assert.equal(marker(d, 1).texture, "ui/star-on.png", "level 1 shows no lit star after the reload");
  // Solved, the animal stands in its picture decoded to the 0.37 it is drawn at.
  assert.equal(animalPicture(d, 1).texture, "polar/animals/full/1/01.png@6/16", "the solved animal's picture");
  assert.deepEqual(page.logs.filter((l) => l.includes("missing resource")), [], "pictures the page could not find");
  // The browser's back button is the back key: from the map to the menu.
  await page.evaluate(() => history.back());
  await game.until((x) => isMenu(x) && !isMap(x), "the menu after the browser's back", 10);
  assert.deepEqual(page.errors, []);
});

test("the page's decoder gives each picture its own alphas, whatever it decoded before, with and without ImageDecoder", async () => {
  // One after another as a map asks for them: an opaque picture, a larger
  // opaque one, then three cut from one animal, of one size, each clear where
  // the one before shows. The rows come in bands, each buffer handed back as
  // the page does; a band out of place shows as wrong alphas.
  const dir = path.join(assets, "ipadhd/polar/animals/cut");
  const files = ["1-bg.png", "1-full.png", "1-empty.png", "1-cut-5.png", "1-cut-1.png"];
  const browser = await launch();
  const page = await openPage(browser);
  for (const decoder of ["ImageDecoder", "a canvas"]) {
    const decoded = await page.evaluate(async (pictures, withoutImageDecoder) => {
      const url = new URL("decoder.js", location.href).href;
      const worker = withoutImageDecoder
        ? new Worker(URL.createObjectURL(new Blob([`self.ImageDecoder = undefined; importScripts(${JSON.stringify(url)});`])))
        : new Worker(url);
      const back = new Map();
      const rows = new Map();
      let buffers = new Set();
      const all = new Promise((resolve, reject) => {
        worker.onmessage = (e) => {
          const m = e.data;
          if (m.failed) return reject(new Error("picture " + m.id + " failed"));
          if (!rows.has(m.id)) rows.set(m.id, new Uint8Array(m.width * m.height * 4));
          rows.get(m.id).set(new Uint8Array(m.band, 0, m.rows * m.width * 4), m.row * m.width * 4);
          buffers.add(m.band.byteLength);
          worker.postMessage({ give: m.band }, [m.band]);
          if (!m.last) return;
          const px = rows.get(m.id);
          const alpha = new Uint8Array(m.width * m.height);
          for (let i = 0; i < alpha.length; i++) alpha[i] = px[4 * i + 3];
          let text = "";
          for (let i = 0; i < alpha.length; i += 8192) text += String.fromCharCode(...alpha.subarray(i, i + 8192));
          back.set(m.id, { width: m.width, height: m.height, alpha: btoa(text) });
          if (back.size === pictures.length) resolve();
        };
      });
      pictures.forEach((b64, id) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        worker.postMessage({ id, bytes: bytes.buffer }, [bytes.buffer]);
      });
      await all;
      worker.terminate();
      return { pictures: pictures.map((_, id) => back.get(id)), bufferSizes: [...buffers] };
    }, files.map((f) => fs.readFileSync(path.join(dir, f)).toString("base64")), decoder !== "ImageDecoder");
    files.forEach((f, i) => {
      const want = readPngAlpha(path.join(dir, f));
      const got = decoded.pictures[i];
      assert.deepEqual([got.width, got.height], [want.width, want.height], `${decoder}: ${f}`);
      const alpha = Buffer.from(got.alpha, "base64");
      let wrong = 0;
      for (let y = 0; y < want.height; y++)
        for (let x = 0; x < want.width; x++) if (alpha[y * want.width + x] !== want.alpha[y][x]) wrong++;
      assert.equal(wrong, 0, `${decoder}: ${f}: pixels whose alpha is not the picture's`);
    });
    // Through ImageDecoder every band comes in the same few buffers of a MiB.
    if (decoder === "ImageDecoder") assert.deepEqual(decoded.bufferSizes, [1 << 20]);
  }
  assert.deepEqual(page.errors, []);
});

test("at a tablet's size the menu's and a map's pictures pass through the game's heap a few MiB at a time, and none stays there once uploaded", async () => {
  // A web page's heap never gives back what it once held: a big picture held
  // whole beside its tiles, or decoded far ahead of the uploads, leaves it
  // that large for good. The intro's, the menu's and the polar map's pictures
  // are about 170 MiB decoded at full size, the largest 21 MiB; the heap may hold the few frames of
  // uploads the page takes rows in for, the one picture coming in, and the
  // game's own few MiB.
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true });
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
  page.on("console", (m) => { if (m.type() === "error") page.errors.push("console: " + m.text()); });
  await page.goto(origin + "/?seed=1");
  const game = new Game(page);
  await game.ready();
  assert.equal(await page.evaluate(() => window.vovava.resourceSet()), "ipadhd");
  const heap = () => page.evaluate(() => ({ most: Module._vovava_memory(4), pictures: Module._vovava_memory(5),
    textures: Module._vovava_memory(0) }));
  const mib = (b) => (b / (1 << 20)).toFixed(1) + " MiB";
  await toMenu(game);
  await openPolarMap(game);
  await game.wait(1);
  const onMap = await heap();
  assert.ok(onMap.textures > 48 << 20, `the map's textures, ${mib(onMap.textures)}, are not all uploaded`);
  assert.equal(onMap.pictures, 0, `pictures not yet uploaded still in the heap on the map: ${mib(onMap.pictures)}`);
  assert.ok(onMap.most < 48 << 20, `the heap held ${mib(onMap.most)} at its most`);
  assert.deepEqual(page.errors, []);
});

test("a world still on its way shows its loading picture until its package is there", async () => {
  const browser = await launch();
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
  await page.setRequestInterception(true);
  let held = null;
  page.on("request", (r) => (/packages\/ipad\/polar\.bin$/.test(r.url()) ? (held = r) : r.continue()));
  await page.goto(origin + "/?seed=1");
  const game = new Game(page);
  await game.ready();
  await toMenu(game);
  await openPolarLogoTap(game);
  const loading = (d) => all(d).some((n) => n.texture === "polar/ui/loading.png" && n.visible);
  const d = await game.until(loading, "the polar loading picture", 5);
  await game.wait(4);  // far longer than the loading picture's own time
  const still = await game.dump();
  assert.ok(loading(still) && !isMap(still), "the map opened before its pictures were there");
  assert.ok(held, "the polar package was never asked for");
  await held.continue();
  await game.until((x) => isMap(x) && !one(x, "GameMenu"), "the polar map once its package came", 20);
  assert.ok(d.time < still.time);
  assert.deepEqual(page.errors, []);
});

test("a world let go at the menu comes back whole from the page's own cache, its textures gone from WebGL too, and the book shows every world's animals", async () => {
  const browser = await launch();
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(countGLTextures);
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
  page.on("console", (m) => { if (m.type() === "error") page.errors.push("console: " + m.text()); });
  const asked = [];
  page.on("request", (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(origin + "/?seed=1");
  const game = new Game(page);
  await game.ready();
  await toMenu(game);
  const held = () => page.evaluate(() => ({
    parts: window.vovava.packagesLoaded().sort(),
    polarFile: Module.FS.analyzePath("/assets/ipad/polar/map/map-bcg1-1.png").exists,
  }));
  // The map's pictures, less its falling snow and the like (chosen at random).
  const pictures = (d) => [...new Set(all(d, null, one(d, "GameScenePolar")).map((n) => n.texture)
    .filter((t) => t && !t.startsWith("polar/effects/")))].sort();

  // What WebGL holds is what the game counts as uploaded: a texture the game
  // let go is deleted there too, not only forgotten.
  const textures = async (where) => {
    const t = await page.evaluate(() => ({ gl: window.vovavaGLTextures(), game: Module._vovava_memory(0) }));
    assert.equal(t.gl.bytes, t.game, `${where}: WebGL holds ${t.gl.count} textures of ${t.gl.bytes} bytes, the game ${t.game}`);
    return t.gl.bytes;
  };

  const first = await openPolarMap(game);
  assert.deepEqual(await held(), { parts: ["common", "polar"], polarFile: true }, "on the polar map, in English");
  const onMap = await textures("on the polar map");
  assert.ok(onMap > 8 << 20, `the map's textures, ${onMap} bytes, are not in WebGL`);
  await page.evaluate(() => history.back());
  await game.until((x) => isMenu(x) && !isMap(x), "the menu after the map", 10);
  await game.wait(0.5);
  assert.deepEqual(await held(), { parts: ["common"], polarFile: false }, "the menu still holds the polar world");
  await textures("back on the menu");
  const again = await openPolarMap(game);
  await textures("on the polar map again");
  assert.deepEqual(pictures(again), pictures(first), "the map came back with other pictures");
  assert.ok(pictures(first).length > 20, "the map shows only " + pictures(first).length + " pictures");
  assert.equal(asked.filter((p) => p.endsWith("/polar.bin")).length, 1, "the polar package was downloaded again");

  // The book, from the map: every world's animals in it, locked on a first visit.
  const book = all(again, null, one(again, "GameScenePolar")).find((n) => n.texture === "ui/book/01.png");
  assert.ok(book, "no book on the polar map");
  await game.tap(again, centre(book.box));
  const d = await game.until((x) => !!one(x, "BookScene"), "the book after its tap", 20);
  const locked = (folder) => all(d, "Sprite", one(d, "BookScene")).filter((n) => (n.texture || "").startsWith(folder)).length;
  assert.deepEqual([locked("polar/animals/map/"), locked("african/animals/"), locked("halloween/animals/")], [20, 16, 8],
    "the book lacks some world's animals");
  await textures("in the book");
  assert.deepEqual(page.errors, []);
});

test("commands, ?seed, the canvas following the window, and Escape as the back key", async () => {
  const browser = await launch();
  const page = await openPage(browser, "?seed=7");
  const game = new Game(page);
  await game.ready();
  await assert.rejects(game.command("jump 3"), /jump/);
  const before = await game.dump();
  await game.wait(0.5);
  const after = await game.dump();
  assert.ok(after.frame - before.frame >= 30, `wait 0.5 took ${after.frame - before.frame} frames`);
  assert.equal(await game.command("log hello"), "hello");
  assert.ok(page.logs.includes("[app] random seed 7"), "?seed=7 did not seed the run");
  assert.equal(await page.evaluate(() => document.title), "Vovava Animals", "the page lost its title");
  // The canvas follows the window: twice as wide as high shows twice the design height in width;
  // held upright, the design's whole width, between bars.
  for (const [width, height, visible] of [[1200, 600, [3072, 1536]], [600, 1200, [2048, 1536]]]) {
    await page.setViewport({ width, height, hasTouch: true });
    await game.wait(0.2);
    assert.deepEqual((await game.dump()).visibleSize, visible, `a ${width} x ${height} window`);
  }
  await page.setViewport({ width: 1200, height: 600, hasTouch: true });
  // Escape is the back key: on the intro it closes the game, and the page says so.
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 10000 });
  assert.match(await page.evaluate(() => document.getElementById("message").textContent), /closed/);
  assert.deepEqual(page.errors, []);
});

test("the page says what went wrong instead of a blank canvas", async (t) => {
  const cases = [
    { name: "the first package fails", block: /packages\/ipad\/common\.bin$/, says: /could not be loaded \(common\)/ },
    { name: "the game itself fails", block: /vovava-animals\.wasm$/, says: /stopped|could not be loaded/ },
  ];
  const browser = await launch();
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await browser.newPage();
      await page.setRequestInterception(true);
      page.on("request", (r) => (c.block.test(r.url()) ? r.abort() : r.continue()));
      await page.goto(origin + "/");
      await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 20000 });
      const shown = await page.evaluate(() => ({
        text: document.getElementById("message").textContent,
        canvas: !document.getElementById("canvas").hidden,
      }));
      assert.match(shown.text, c.says);
      assert.equal(shown.canvas, false, "the canvas is still up behind the message");
      await page.close();
    });
  }
  // A package's index naming a file outside the resources, or outside the
  // package's bytes, is refused whole: nothing of it is written anywhere.
  const common = JSON.parse(fs.readFileSync(path.join(pageDir, "packages/ipad/common.json"), "utf8"));
  const bad = [
    { name: "a file outside the resources", file: { name: "../../data/gamePolar.xml", offset: 0, size: 10 } },
    { name: "a file past the package's end", file: { name: "ui/extra.png", offset: 0, size: 1e9 } },
    { name: "an empty piece in a name", file: { name: "ui//extra.png", offset: 0, size: 10 } },
  ];
  for (const c of bad) {
    await t.test("an index with " + c.name, async () => {
      const page = await browser.newPage();
      await page.setRequestInterception(true);
      const index = JSON.stringify({ files: [...common.files, c.file] });
      page.on("request", (r) => (/packages\/ipad\/common\.json$/.test(r.url())
        ? r.respond({ status: 200, contentType: "application/json", body: index }) : r.continue()));
      await page.goto(origin + "/");
      await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 20000 });
      assert.match(await page.evaluate(() => document.getElementById("message").textContent), /could not be loaded \(common\)/);
      const written = await page.evaluate(() => ["/data/gamePolar.xml", "/assets/ipad/ui/extra.png", "/assets/ipad/ui/close.png"]
        .filter((f) => Module.FS.analyzePath(f).exists));
      assert.deepEqual(written, [], "files of a refused package were written");
      await page.close();
    });
  }
  await t.test("a world that fails says so after the menu", async () => {
    const page = await openPage(browser);
    await page.setRequestInterception(true);
    page.on("request", (r) => (/packages\/ipad\/polar\.bin$/.test(r.url()) ? r.abort() : r.continue()));
    await page.reload();
    const game = new Game(page);
    await game.ready();
    await toMenu(game);
    await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 20000 });
    assert.match(await page.evaluate(() => document.getElementById("message").textContent), /\(polar\)/);
    await page.close();
  });
});

test("without WebAssembly or WebGL the page says so", async (t) => {
  const cases = [
    { name: "no WebGL", args: ["--disable-3d-apis"], says: /WebGL/ },
    // No switch of this Chromium hides WebAssembly: the page is given none.
    { name: "no WebAssembly", args: [], hide: "WebAssembly", says: /WebAssembly/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const browser = await launch(c.args);
      const page = await browser.newPage();
      if (c.hide) await page.evaluateOnNewDocument((name) => { delete globalThis[name]; }, c.hide);
      await page.goto(origin + "/");
      await page.waitForFunction(() => !document.getElementById("message").hidden, { timeout: 20000 });
      assert.match(await page.evaluate(() => document.getElementById("message").textContent), c.says);
      await browser.close();
    });
  }
});

test("storage full: the game goes on and says it cannot save", async () => {
  const browser = await launch();
  const page = await openPage(browser);
  const game = new Game(page);
  await game.ready();
  await toMenu(game);
  // Chromium's quota override is not enforced for IndexedDB here, so the disk
  // fills up the way the browser reports it: the store's transaction aborts
  // with a QuotaExceededError.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      const tx = this.transaction;
      const request = put.apply(this, arguments);
      if (!tx.full) {
        tx.full = true;
        Object.defineProperty(tx, "error", { get: () => new DOMException("The disk is full", "QuotaExceededError") });
        tx.abort();
      }
      return request;
    };
  });
  await openPolarMap(game);  // the map writes its first-visit flag
  await page.waitForFunction(() => !document.getElementById("notice").hidden, { timeout: 20000 });
  assert.match(await page.evaluate(() => document.getElementById("notice").textContent), /storage is full/);
  assert.equal(await page.evaluate(() => window.vovava.saved()), false);
  const d = await game.dump();
  assert.ok(isMap(d), "the game did not go on");
  assert.deepEqual(page.errors, []);
});

// at: where the sync of the first change is when the page goes: "store"
// (storing it, held open), "read" (reading what the database holds), none
// (done). then: the change made in the step the page goes (null removes the
// file). lost: what the page starts in the database as it goes is cut off too.
test("the last change before the page goes is stored, whole", async (t) => {
  const browser = await launch();
  const cases = [
    { name: "a change made while the sync before it is still being stored",
      file: "probe-later", first: "one", at: "store", then: "two", expect: "two" },
    { name: "the page going while the sync of its last change still reads the database",
      file: "probe-reading", first: "one", at: "read", expect: "one" },
    { name: "a change made just before the page goes, no sync under way",
      file: "probe-last", first: "one", then: "two", expect: "two" },
    { name: "a file removed while the sync before it is still being stored",
      file: "probe-removed", first: "one", at: "store", then: null, expect: null },
    { name: "a change made as the page goes, its database work cut off by the page going",
      file: "probe-cut", first: "one", then: "two", lost: true, expect: "two" },
    { name: "the page going while the sync of its last change still reads, cut off",
      file: "probe-cut-reading", first: "one", at: "read", lost: true, expect: "one" },
    { name: "a file removed as the page goes, cut off",
      file: "probe-cut-removed", first: "one", then: null, lost: true, expect: null },
    { name: "a last store the disk refuses leaves the file the sync before stored",
      file: "probe-refused", first: "one", at: "store", then: "two", refuse: true, expect: "one" },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await openPage(browser, "?seed=1", databaseProbe);
      const game = new Game(page);
      await game.ready();
      await page.evaluate(() => window.vovavaProbe.openScratch().then(() => {}));
      await page.evaluate((c) => {
        const probe = window.vovavaProbe;
        probe.hold = c.at === "store";
        if (c.at === "read") probe.goOnRead = c;
        probe.save(c.file, c.first);
      }, c);
      if (c.at === "read") {
        await page.waitForFunction(() => window.vovavaProbe.gone, { timeout: 10000 });
      } else {
        if (c.at === "store") await page.waitForFunction(() => !!window.vovavaProbe.held, { timeout: 10000 });
        else assert.equal(await page.evaluate(() => window.vovava.saved()), true, "the first change was not stored");
        await page.evaluate((c) => window.vovavaProbe.go(c), c);
      }
      assert.equal(await page.evaluate(() => window.vovava.saved()), !c.refuse,
        "what the game says of the last change");
      if (c.refuse) {
        assert.match(await page.evaluate(() => document.getElementById("notice").textContent), /storage is full/);
      }
      await page.reload();
      await game.ready();
      assert.equal(await game.readData(c.file), c.expect, "the file after the page came back");
      // Whatever came back is in the database, not only in the page's local storage.
      assert.equal(await page.evaluate(() => window.vovava.saved()), true, "the file that came back was not stored");
      assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), [], "the page's local storage kept a copy");
      await page.reload();
      await game.ready();
      assert.equal(await game.readData(c.file), c.expect, "the file after a second start");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

// A copy the page left in its local storage as it went is put back only
// whole, within /data, and when no file the database holds is newer.
test("a tab left open behind another keeps the progress the other one stored meanwhile", async () => {
  const browser = await launch();
  // The child's old tab, left at the menu.
  const old = await openPage(browser, "?seed=1");
  const game = new Game(old);
  await game.ready();
  await toMenu(game);
  // A new tab in front of it, where level 1 is solved: the game writes the
  // file aside and renames it into place, and the page stores it.
  const other = await openPage(browser, "?seed=2");
  const front = new Game(other);
  await front.ready();
  await toMenu(front);
  assert.equal(await old.evaluate(() => document.visibilityState), "hidden", "the old tab is not behind");
  await other.evaluate(() => {
    const path = "/data/gamePolar.xml";
    const xml = Module.FS.readFile(path, { encoding: "utf8" })
      .replace(/(<key>1<\/key>\s*<integer>)2</, "$14<").replace(/(<key>2<\/key>\s*<integer>)1</, "$12<");
    Module.FS.writeFile(path + ".tmp", xml);
    Module.FS.rename(path + ".tmp", path);
  });
  assert.equal(progressOf(await front.readData("gamePolar.xml"), 1), 4);
  assert.equal(await other.evaluate(() => window.vovava.saved()), true, "the new tab did not store level 1");

  // Back in the old tab: its map shows level 1 solved, and opening level 2
  // (which saves the map's place) stores the progress with level 1 kept.
  await old.bringToFront();
  await old.waitForFunction(() => document.visibilityState === "visible", { polling: 50 });
  const d = await openPolarMap(game);
  assert.equal(marker(d, 1).texture, "ui/star-on.png", "the old tab shows its old progress");
  await game.tap(d, centre(animalPicture(d, 2).box));
  await game.until((x) => isLevel(x) && !isMap(x), "level 2 after the tap", 20);
  assert.equal(await old.evaluate(() => window.vovava.saved()), true);
  const third = await openPage(browser, "?seed=3");
  const reader = new Game(third);
  await reader.ready();
  assert.equal(progressOf(await reader.readData("gamePolar.xml"), 1), 4, "the old tab put level 1 back to open");
  assert.deepEqual([...old.errors, ...other.errors, ...third.errors], []);
});

test("a copy of the files left in local storage is put back only when whole and the newest", async (t) => {
  const browser = await launch();
  const cases = [
    { name: "whole and newer: put back", at: 60000, files: { "/data/probe-kept": "journal" }, expect: "journal" },
    { name: "older than a file the database holds: dropped", at: -60000, files: { "/data/probe-kept": "journal" } },
    { name: "damaged: dropped", at: 60000, files: { "/data/probe-kept": "not base 64 %%" }, raw: true },
    { name: "a path out of /data: dropped whole", at: 60000,
      files: { "/data/probe-kept": "journal", "/data/../probe-outside": "x" } },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await openPage(browser, "?seed=1", databaseProbe);
      const game = new Game(page);
      await game.ready();
      await page.evaluate(() => window.vovavaProbe.save("probe-kept", "stored"));
      assert.equal(await page.evaluate(() => window.vovava.saved()), true, "the file was not stored");
      await page.evaluate((c) => {
        const files = {};
        for (const p in c.files) files[p] = c.raw ? c.files[p] : btoa(c.files[p]);
        localStorage.setItem("vovava-journal:/data", JSON.stringify({ at: Date.now() + c.at, files }));
      }, c);
      await page.reload();
      await game.ready();
      assert.equal(await game.readData("probe-kept"), c.expect || "stored");
      assert.equal(await page.evaluate(() => Module.FS.analyzePath("/probe-outside").exists), false);
      assert.equal(await page.evaluate(() => window.vovava.saved()), true);
      assert.deepEqual(await page.evaluate(() => Object.keys(localStorage)), [], "the copy was kept");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

test("one finger at a time: a second finger put down while one is down is ignored", async () => {
  const { page, game, d } = await onPolarMap();
  // The first finger goes down on the map; a second one taps the first
  // animal meanwhile (alone, that tap opens its level); the first finger then
  // slides the map far and is lifted, which opens nothing.
  const [x, y] = await game.toPage(d, [d.visibleSize[0] / 2, d.visibleSize[1] / 2]);
  const [slide] = await game.toPage(d, [600, 0]);
  const first = await page.touchscreen.touchStart(x, y);
  await sleep(50);
  await game.tap(d, centre(animalPicture(d, 1).box));
  for (let i = 1; i <= 10; i++) {
    await first.move(x - slide * i / 10, y);
    await sleep(16);
  }
  await first.end();
  await game.wait(4);  // a level would be on by now, after its loading screen
  const after = await game.dump();
  assert.ok(isMap(after) && !isLevel(after), "the second finger's tap opened a level");
  assert.deepEqual(page.errors, []);
});

test("a finger still down when the page is hidden holds no later touch out once it is back", async () => {
  const { page, game, d } = await onPolarMap();
  // Its lift may never come: the page was away meanwhile.
  const [x, y] = await game.toPage(d, [d.visibleSize[0] / 2, d.visibleSize[1] / 2]);
  await page.touchscreen.touchStart(x, y);
  await sleep(50);
  await setHidden(page, true);
  await setHidden(page, false);
  await game.wait(0.5);
  await game.tap(d, centre(animalPicture(d, 1).box));
  await game.wait(4);  // the level's loading screen, then the level
  assert.ok(isLevel(await game.dump()), "a tap after the page came back opened nothing");
  assert.deepEqual(page.errors, []);
});

test("the page hidden during the company's clip: back in front, the game logo shows at once", async () => {
  const browser = await launch();
  const page = await openPage(browser);
  const game = new Game(page);
  await game.ready();
  let d = await game.dump();
  assert.ok(one(d, "CompanyLogo"), "the game did not start on the company's clip");
  await setHidden(page, true);
  await sleep(300);
  await setHidden(page, false);
  d = await game.dump();
  assert.ok(one(d, "GameLogo") && !one(d, "CompanyLogo"), "the clip is still on after the page came back");
  assert.deepEqual(page.errors, []);
});

// The page's video workers as the page made them, each with the kinds of
// messages it sent back counted (the workers themselves are the page's own).
function watchVideoWorkers() {
  window.videoWorkers = [];
  const Real = window.Worker;
  window.Worker = function (url, options) {
    const worker = new Real(url, options);
    if (/video\.js$/.test(String(url))) {
      const seen = { given: false, frames: 0, ended: null, opened: false, size: "" };
      window.videoWorkers.push(seen);
      worker.addEventListener("message", (e) => {
        if (e.data.type === "frame") {
          seen.frames++;
          seen.size = e.data.width + "x" + e.data.height;
        }
        if (e.data.type === "opened") seen.opened = true;
        if (e.data.type === "end") seen.ended = e.data.failed ? "failed" : "end";
      });
      const post = worker.postMessage.bind(worker);
      worker.postMessage = (m, t) => {
        if (m.type !== "open") return post(m, t);
        seen.given = true;
        if (!window.junkVideo) return post(m, t);
        // The clip's bytes swapped for ones no decoder takes.
        const junk = new Uint8Array(m.bytes.byteLength).fill(7);
        return post({ type: "open", bytes: junk.buffer }, [junk.buffer]);
      };
    }
    return worker;
  };
  window.Worker.prototype = Real.prototype;
}

test("the company's clip plays whole from the page's video worker in one texture, then the menu; an undecodable clip goes to the menu too", async (t) => {
  const cases = [
    { what: "the clip", junk: false, blockModule: false },
    { what: "bytes that are no video", junk: true, blockModule: false },
    { what: "the worker's decoder missing", junk: false, blockModule: true },
  ];
  for (const c of cases) {
    await t.test(c.what, async () => {
      const browser = await launch();
      const page = await browser.newPage();
      page.errors = [];
      page.on("pageerror", (e) => page.errors.push("uncaught: " + e.message));
      await page.evaluateOnNewDocument(watchVideoWorkers);
      await page.evaluateOnNewDocument(countGLTextures);
      if (c.junk) await page.evaluateOnNewDocument(() => { window.junkVideo = true; });
      if (c.blockModule) {
        await page.setRequestInterception(true);
        page.on("request", (r) => (/vovava-video\.js$/.test(r.url()) ? r.respond({ status: 404, body: "" }) : r.continue()));
      }
      await page.goto(origin + "/?seed=1");
      const game = new Game(page);
      await game.ready();
      assert.ok(one(await game.dump(), "CompanyLogo"), "the game did not start on the company's clip");
      await toMenu(game);
      const workers = await page.evaluate(() => window.videoWorkers);
      const given = workers.filter((x) => x.given);
      assert.equal(given.length, 1, "one worker for the clip");
      const w = given[0];
      if (!c.junk && !c.blockModule) {
        // Every one of the clip's 45 pictures (tools/assetgen) came from the worker...
        assert.deepEqual([w.opened, w.frames, w.ended], [true, 45, "end"]);
        // ...and went into one texture, its pixels replaced each frame.
        const sized = (await page.evaluate(() => window.vovavaGLTextures())).sized;
        assert.equal(sized[w.size], 1, `textures given a ${w.size} picture: ${JSON.stringify(sized)}`);
      } else {
        // Said at once, not left to the player's wait for a first picture.
        assert.deepEqual([w.opened, w.frames, w.ended], [false, 0, "failed"], JSON.stringify(workers));
      }
      // The worker ends with the clip, and its memory with it.
      assert.ok(!page.workers().some((x) => /video\.js$/.test(x.url())), "the video worker outlived the clip");
      assert.deepEqual(page.errors, []);
      await browser.close();
    });
  }
});

// --- the more-games server: its check through fetch, its page in a new tab ------

const kBodyCap = 1 << 20;  // the game's cap on a response body

// A more-games server on this machine. The first part of the path names how it
// answers, so one server plays every case: /CASE/new/?id=... is the game's check.
async function moreGamesServer() {
  const seen = [];
  const server = http.createServer((req, res) => {
    seen.push(req.url);
    const how = req.url.split("/")[1];
    const headers = { "Access-Control-Allow-Origin": "*" };
    if (how === "answers") res.writeHead(200, headers).end("true");
    else if (how === "missing") res.writeHead(404, headers).end("true");
    else if (how === "too-big") res.writeHead(200, { ...headers, "Content-Length": kBodyCap + 1 }).end("t".repeat(kBodyCap + 1));
    else if (how === "too-big-unsaid") {
      res.writeHead(200, headers);  // no length: it shows as the body comes
      for (let i = 0; i < 5; i++) res.write("t".repeat(kBodyCap / 4));
      res.end();
    } else if (how === "redirects") res.writeHead(302, { ...headers, Location: "http://192.0.2.1/new/" }).end();
    else if (how === "silent") { /* never answers */ }
    else res.writeHead(200, headers).end("<html>games</html>");
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { url: `http://127.0.0.1:${server.address().port}`, seen,
    close: () => { server.closeAllConnections(); server.close(); } };
}

const newGamesFlag = (xml) => {
  const m = /<key>MoreGamesNew<\/key>\s*<(true|false)\/>/.exec(xml || "");
  return m ? m[1] === "true" : null;
};

test("the new-games check goes through fetch under the desktop's rules", async (t) => {
  const server = await moreGamesServer();
  const cases = [
    { name: "an answer is taken", how: "answers", flag: true },
    // The browser itself reports the 404 on the console; the page adds nothing.
    { name: "a 404 is a status, not an answer", how: "missing", flag: null, console: /Failed to load resource: .* 404/ },
    { name: "a body said to be over the cap is cut", how: "too-big", flag: null, log: /body larger than 1048576 bytes/ },
    { name: "a body that grows over the cap is cut", how: "too-big-unsaid", flag: null, log: /body larger than 1048576 bytes/ },
    { name: "a redirect is not followed", how: "redirects", flag: null, log: /redirects are not followed/ },
    { name: "a server that never answers times out", how: "silent", flag: null, log: /timed out/, seconds: 45 },
  ];
  const browser = await launch();
  // Each case in a profile of its own (what one stores, the next would read);
  // the slow one in a browser of its own, so that it stays the shown tab.
  const run = async (c, from) => {
    const context = await from.createBrowserContext();
    const page = await openPage(context, `?seed=1&more-games=${server.url}/${c.how}`);
    const game = new Game(page);
    await game.ready();
    const asked = `/${c.how}/new/?id=`;
    const deadline = Date.now() + (c.seconds || 20) * 1000;
    const outcome = () => c.log ? page.logs.some((l) => /^\[http\] no response/.test(l) && c.log.test(l))
      : server.seen.some((u) => u.startsWith(asked));
    while (!outcome()) {
      assert.ok(Date.now() < deadline, `${c.name}: nothing came of the check (${server.seen.join(" ")})`);
      await sleep(200);
    }
    await game.wait(1);  // the answer, if any, handed to the game
    assert.equal(newGamesFlag(await game.readData("UserDefaults.xml")), c.flag);
    assert.deepEqual(page.errors.filter((e) => !(c.console && c.console.test(e))), []);
    await context.close();
  };
  // The silent server's wait (the game's 30 s) goes on while the others run.
  const slow = cases.filter((c) => c.seconds);
  const waiting = slow.map((c) => launch().then((b) => run(c, b)).then(() => null, (e) => e));
  for (const c of cases.filter((x) => !x.seconds)) await t.test(c.name, () => run(c, browser));
  for (const [i, c] of slow.entries()) await t.test(c.name, async () => { const e = await waiting[i]; if (e) throw e; });
  server.close();
});

// From the menu: the more-games bubble, the parental gate, its right key.
async function throughTheGate(game) {
  await toMenu(game);
  let d = await game.dump();
  const bubble = all(d).find((n) => n.texture === "moregames/bubble.png");
  assert.ok(bubble, "no more-games bubble on the menu");
  await game.tap(d, centre(bubble.box));
  await game.until((x) => one(x, "ParentalControl"), "the gate after the bubble", 3);
  await game.wait(0.5);  // it springs open
  d = await game.dump();
  const gate = one(d, "ParentalControl");
  const sum = all(d, null, gate).map((n) => n.text || "").find((s) => s.endsWith("=") && s.includes("+"));
  assert.ok(sum, "no sum on the gate");
  const answer = sum.slice(0, -1).split("+").reduce((a, b) => a + Number(b), 0);
  const key = all(d, "MenuItemSprite", gate).find((n) => n.tag === answer);
  assert.ok(key, "no key " + answer + " on the gate");
  await game.tap(d, centre(key.box));
}

test("the more-games page opens in a new tab, only for an address the link rule allows", async (t) => {
  const server = await moreGamesServer();
  const browser = await launch();
  const cases = [
    { name: "a server on this machine", host: server.url + "/links", opens: true },
    { name: "plain http elsewhere", host: "http://192.0.2.1", opens: false },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const tabs = [];
      const onTab = (target) => { if (target.type() === "page") tabs.push(target.url()); };
      browser.on("targetcreated", onTab);
      const page = await openPage(browser, "?seed=1&more-games=" + c.host);
      const game = new Game(page);
      await game.ready();
      await throughTheGate(game);
      if (c.opens) {
        // The new tab comes to the front: the game's page is hidden until it is brought back.
        const tab = await browser.waitForTarget((x) => x.url().startsWith(c.host + "/games/?id="), { timeout: 10000 });
        await page.bringToFront();
        const shown = await game.until((x) => one(x, "MoreGamesScene"), "the page after the right key", 3);
        const notes = all(shown, null, one(shown, "MoreGamesScene")).map((n) => n.text).filter(Boolean);
        for (let i = 0; i < 50 && !server.seen.some((u) => u.startsWith("/links/games/?id=")); i++) await sleep(100);
        assert.ok(server.seen.some((u) => u.startsWith("/links/games/?id=")), "the tab never asked the server");
        assert.ok(notes.includes("The page opened in your web browser."), "notes: " + notes.join(" | "));
        await (await tab.page()).close();
      } else {
        const shown = await game.until((x) => one(x, "MoreGamesScene") && !one(x, "ParentalControl"),
          "the page after the right key", 3);
        const notes = all(shown, null, one(shown, "MoreGamesScene")).map((n) => n.text).filter(Boolean);
        await game.wait(1);
        assert.ok(page.logs.some((l) => l.startsWith("vovava: ignoring ?more-games=" + c.host)), "the address was not refused");
        assert.deepEqual(tabs.filter((u) => u !== "about:blank" && !u.startsWith(origin)), [], "a tab opened");
        assert.ok(notes.includes("The games cannot be shown right now."), "notes: " + notes.join(" | "));
      }
      browser.off("targetcreated", onTab);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
  server.close();
});
