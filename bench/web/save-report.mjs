// The last change before the page goes, at its worst: a write and the page
// going in the same step, then a reload, 10 rounds in each case: with no sync
// under way, with the sync of the change before still storing, and with it
// still reading what the database holds (with a write in the going step and
// without one). The page going is the save tests' database probe: from that
// step on nothing the page starts reaches the database; "cut off": nor does
// the database work it starts as it goes; "real reload": the browser's own
// reload in that step instead of the probe. Prints, per page and case, the
// rounds whose last change came back after the reload and how long the
// page's own work took as it went (not for a real reload). A report, not a
// test: it fails only when it cannot measure.
//
//   node bench/web/save-report.mjs --page build-web/web [--page OTHER] --modules build/tests/web/npm
//        [--rounds 10]
//
// Several --page: the builds compared side by side, their rounds taken in turn.
import { createRequire } from "node:module";
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { databaseProbe } from "../../tests/web/database-probe.mjs";
import { launchWithProfile } from "../../tests/web/chromium-profile.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const opts = (name) => process.argv.flatMap((a, i) => (a === "--" + name ? [process.argv[i + 1]] : []));
const pages = opts("page").length ? opts("page") : ["build-web/web"];
const modules = opts("modules")[0] || "build/tests/web/npm";
const rounds = Number(opts("rounds")[0] || "10");
const puppeteer = createRequire(path.join(path.resolve(modules), "/"))("puppeteer-core");

// at: where the sync of the round's first write is when the page goes; then:
// the write in the going step (none: the first write is the last change).
const cases = [
  { name: "no sync under way", at: null, then: true },
  { name: "a sync storing", at: "store", then: true },
  { name: "a sync reading", at: "read", then: true },
  { name: "a sync reading, no write after", at: "read", then: false },
  { name: "cut off, no sync under way", at: null, then: true, lost: true },
  { name: "cut off, a sync reading, no write", at: "read", then: false, lost: true },
  { name: "real reload, no sync under way", at: null, then: true, reload: true },
  { name: "real reload, a sync reading, no write", at: "read", then: false, reload: true },
];

async function serve(dir) {
  const server = spawn("python3", [path.join(here, "../../web/serve.py"), "--root", dir, "--port", "0", "--quiet"],
    { stdio: ["ignore", "pipe", "inherit"] });
  const origin = await new Promise((resolve, reject) => {
    server.stdout.once("data", (d) => resolve(/http:\/\/[0-9.:]+/.exec(String(d))[0]));
    server.once("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
  return { server, origin };
}

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=1024,768"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const ready = (page) => page.waitForFunction(() => !!window.vovava, { timeout: 30000 })
  .then(() => page.evaluate(() => window.vovava.ready));

// One round: the first write, the page going where the case says, the reload;
// true when the last change is what the page reads back.
async function round(page, c, file, r) {
  await page.evaluate(() => window.vovavaProbe.openScratch().then(() => {}));
  const go = { file, then: c.then ? `round ${r}` : undefined, lost: c.lost, reload: c.reload };
  const navigated = c.reload ? page.waitForNavigation() : null;
  const last = c.then ? go.then : `round ${r} first`;
  await page.evaluate((c, go, first) => {
    const probe = window.vovavaProbe;
    probe.hold = c.at === "store";
    if (c.at === "read") probe.goOnRead = go;
    probe.save(go.file, first);
  }, c, go, `round ${r} first`);
  if (c.reload) {
    if (c.at !== "read") {
      await page.evaluate(() => window.vovava.saved());
      await page.evaluate((go) => window.vovavaProbe.go(go), go).catch(() => {});  // the page went under it
    }
    await navigated;
  } else if (c.at === "read") {
    await page.waitForFunction(() => window.vovavaProbe.gone, { timeout: 10000 });
  } else {
    if (c.at === "store") await page.waitForFunction(() => !!window.vovavaProbe.held, { timeout: 10000 });
    else await page.evaluate(() => window.vovava.saved());
    await page.evaluate((go) => window.vovavaProbe.go(go), go);
  }
  const ms = c.reload ? NaN : await page.evaluate(() => window.vovavaProbe.goMs);
  if (!c.reload) {
    await page.evaluate(() => window.vovava.saved());
    await page.reload();
  }
  await ready(page);
  const got = await page.evaluate((f) => {
    try { return Module.FS.readFile("/data/" + f, { encoding: "utf8" }); } catch (e) { return null; }
  }, file);
  return { stored: got === last, ms };
}

const runs = [];
try {
  for (const dir of pages) {
    const { server, origin } = await serve(dir);
    const browser = await launchWithProfile(puppeteer, { executablePath: "/usr/bin/chromium", headless: true, args },
      "vovava-save-report-");
    const page = await browser.newPage();
    page.on("pageerror", (e) => console.error(`${dir}: uncaught: ${e.message}`));
    await page.evaluateOnNewDocument(databaseProbe);
    await page.goto(origin + "/?seed=1");
    await ready(page);
    runs.push({ dir, server, browser, page, results: cases.map(() => []) });
  }
  for (let r = 1; r <= rounds; r++) {
    for (const run of runs) {
      for (const [i, c] of cases.entries()) run.results[i].push(await round(run.page, c, `save-report-${i}`, r));
    }
  }
} finally {
  for (const run of runs) { await run.browser.close().catch(() => {}); run.server.kill(); }
}

const f2 = (x) => x.toFixed(2);
for (const run of runs) {
  console.log(`${run.dir}: the last change stored after the page went, of ${rounds}; the page's own work as it went (ms, median / max)`);
  for (const [i, c] of cases.entries()) {
    const res = run.results[i];
    const ms = res.map((x) => x.ms).sort((a, b) => a - b);
    const work = c.reload ? "" : `   ${f2(ms[Math.floor(ms.length / 2)])} / ${f2(ms[ms.length - 1])}`;
    console.log(`  ${c.name.padEnd(38)} ${String(res.filter((x) => x.stored).length).padStart(2)}/${rounds}${work}`);
  }
}
