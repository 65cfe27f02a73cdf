// Launches Chromium on a fresh profile of its own in the system's temp
// folder, and removes that folder when the browser is closed: every run of
// the browser tests and reports starts clean and leaves nothing behind.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export async function launchWithProfile(puppeteer, options, prefix = "vovava-chromium-") {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  let browser;
  try {
    browser = await puppeteer.launch({ ...options, userDataDir });
  } catch (e) {
    fs.rmSync(userDataDir, { recursive: true, force: true });
    throw e;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(userDataDir, { recursive: true, force: true });
    }
  };
  return browser;
}
