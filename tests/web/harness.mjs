// What the browser tests share: the built site served on 127.0.0.1, a headless Chromium of its own
// (a fresh profile in the test's temporary folder) and a page set up as a landscape phone.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { serve } from "../../web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, "..", "..");
// puppeteer-core is installed from npm into build/web (tools/setup --web), not into the source tree.
const modules = process.env.HILLHAUL_NODE_MODULES || join(root, "build", "web", "node_modules");
const puppeteer = createRequire(join(modules, "noop.js"))("puppeteer-core");
export const site = process.env.HILLHAUL_WEB_SITE || join(root, "build", "web", "site");

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

export function chromiumPath() {
  if (process.env.HILLHAUL_CHROMIUM) return process.env.HILLHAUL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (tools/setup --web installs it; HILLHAUL_CHROMIUM names another)");
}

// One browser and one server for a test; `close` takes both down and removes the temporary folder.
// `answers` are extra paths the server answers itself (path -> handler(request, response)).
export async function start(answers = {}) {
  const temp = mkdtempSync(join(tmpdir(), "hillhaul-web-"));
  const server = await serve(site, 0, {
    "/scenarios/": join(root, "tests", "scenarios"),
    "/web-scenarios/": join(root, "tests", "web", "scenarios"),
  }, answers);
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${join(temp, "profile")}`,
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true, pipe: true });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base, browser, temp,
    async close() {
      await browser.close().catch(() => {});
      await new Promise((ok) => server.close(ok));
      rmSync(temp, { recursive: true, force: true });
    },
  };
}

// A new tab as a landscape phone; the game's console lines are kept on `page.lines`.
export async function phonePage(browser, viewport = PHONE) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("page error: " + e.message));
  return page;
}

export async function scene(page) {
  return page.$eval("#game", (e) => Number(e.dataset.scene));
}

export async function waitForScene(page, index, timeout = 60000) {
  await page.waitForFunction((i) => Number(document.getElementById("game").dataset.scene) === i, { timeout, polling: 50 }, index);
}

// Puts a save file into the page's store where the game keeps it, then starts the page again on it
// (back at the start menu).
export async function loadSave(page, bytes) {
  await page.evaluate(async (bytes) => {
    const db = await new Promise((ok, no) => { const r = indexedDB.open("/hillhaul"); r.onsuccess = () => ok(r.result); r.onerror = no; });
    await new Promise((ok, no) => {
      const tx = db.transaction(["FILE_DATA"], "readwrite");
      tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33188, contents: new Uint8Array(bytes) }, "/hillhaul/GameSaved.fun1");
      tx.oncomplete = ok; tx.onerror = no;
    });
    db.close();
  }, [...bytes]);
  await page.reload();
  await waitForScene(page, 1);
}
