// The browser tests: the built page in headless Chromium as a landscape phone (844x390, pixel ratio
// 2, touch), driven with real touch events through the DevTools protocol, as a player's thumbs.
//   node tests/web/browser_test.mjs [NAME...]     runs all tests, or those named
import { PHONE, phonePage, scene, start, waitForScene } from "./harness.mjs";

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Where the controls are on a 844x390 phone, in page pixels (the UI is laid out for the shape).
const AT = {
  play: [421, 187],
  truckSelected: [302, 291],
  levels: [753, 357],
  stage1: [194, 108],
  takeMission: [505, 229],
  accelerator: [717, 334],
  tiltBack: [125, 253],
  update: [421, 274],
};
// A band of the hills behind the road: the camera follows the truck, so the hills go by as it drives.
const HILLS = { x: 0, y: 190, width: 844, height: 60 };
// The level's briefing panel, with its Take mission button (right of the prize card).
const BRIEFING = { x: 250, y: 70, width: 344, height: 190 };

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
}

// Raw touch input: each call sends the fingers that are on the screen after it.
async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

// A snapshot of a spot of the page, as PNG text.
async function snapshot(page, clip) {
  return page.screenshot({ clip, encoding: "base64" });
}

// How many pixels differ between two snapshots of the same spot, counted by the browser.
async function changedPixels(page, a, b) {
  return page.evaluate(async (pngs) => {
    const pixels = await Promise.all(pngs.map(async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const g = new OffscreenCanvas(img.width, img.height).getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    }));
    let changed = 0;
    for (let i = 0; i < pixels[0].length; i += 4)
      if (Math.abs(pixels[0][i] - pixels[1][i]) + Math.abs(pixels[0][i + 1] - pixels[1][i + 1]) > 60) changed++;
    return changed;
  }, [a, b]);
}

// Waits (up to 20 s) until a spot of the page stops changing; returns the pixels that changed in its
// last second.
async function settle(page, clip) {
  let before = await snapshot(page, clip), changed = Infinity;
  for (let i = 0; i < 20 && changed > 300; i++) {
    await sleep(1000);
    const now = await snapshot(page, clip);
    changed = await changedPixels(page, before, now);
    before = now;
  }
  return changed;
}

const soundState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));

async function toLevel(page) {
  await waitForScene(page, 1);
  await sleep(800);
  await tap(page, AT.play);
  await waitForScene(page, 2, 15000);
  const after = await soundState(page);
  if (after !== "running") throw new Error(`sound after the first touch: ${after}`);
  await sleep(800);
  await tap(page, AT.truckSelected);
  await sleep(300);
  await tap(page, AT.levels);
  await waitForScene(page, 4, 15000);
  await sleep(800);
  await tap(page, AT.stage1);
  await waitForScene(page, 5, 30000);
}

const tests = {
  // Remote settings over the page's fetch: the POST of JSON, a forced update from the answer, its
  // Update button opening the link in a new tab, and the answer kept for the next start.
  async "remote settings force an update and its link opens"(t) {
    settingsAsked.length = 0;
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?remote-settings=/settings&args=--ads%20off");
    await sleep(6000);
    if (process.env.HILLHAUL_WEB_SHOTS) await page.screenshot({ path: process.env.HILLHAUL_WEB_SHOTS + "/update.png" });
    const asked = settingsAsked[0];
    if (!asked || asked.method !== "POST" || !/json/.test(asked.type) || !("customUserId" in JSON.parse(asked.body)))
      throw new Error("no POST of JSON to the settings server: " + JSON.stringify(asked));
    if ((await scene(page)) !== 0) throw new Error("the start screen went on in spite of a forced update");
    const opened = t.browser.waitForTarget((target) => target.url().endsWith("/update.html"), { timeout: 5000 });
    await tap(page, AT.update);
    await opened.catch(() => {
      throw new Error("the Update button opened no tab with the answer's link");
    });
    const kept = await page.evaluate(async () => {
      const db = await new Promise((ok, no) => { const r = indexedDB.open("/hillhaul"); r.onsuccess = () => ok(r.result); r.onerror = no; });
      const keys = await new Promise((ok) => { const r = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").getAllKeys(); r.onsuccess = () => ok(r.result); });
      return keys;
    });
    if (!kept.includes("/hillhaul/remote-settings.json")) throw new Error("the answer was not kept: " + kept.join(", "));
  },

  // The start screen reaches the menu; the sound runs after the first touch (headless Chromium lets
  // it start before any); Play, a truck and a level reach the level; one thumb holds the
  // accelerator while the other taps tilt, and the truck keeps going after the second thumb lifts.
  async "taps reach a level and two thumbs drive"(t) {
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?args=--ads%20off");
    await toLevel(page);
    await sleep(3000);  // the road is built, then the briefing comes up
    await settle(page, BRIEFING);
    await tap(page, AT.takeMission);
    await sleep(3000);  // the key turns, the gear goes to D
    const cdp = await page.createCDPSession();
    // The truck settles on the road after the briefing: the hills stand still.
    const standing = await settle(page, HILLS);
    const stillLater = await snapshot(page, HILLS);
    const [ax, ay] = AT.accelerator, [tx, ty] = AT.tiltBack;
    await touch(cdp, "touchStart", [[ax, ay, 1]]);
    await sleep(2500);
    await touch(cdp, "touchStart", [[ax, ay, 1], [tx, ty, 2]]);
    await sleep(150);
    await touch(cdp, "touchEnd", [[ax, ay, 1]]);  // the tilt thumb lifts; the pedal stays held
    const afterTilt = await snapshot(page, HILLS);
    await sleep(2000);
    const later = await snapshot(page, HILLS);
    if (process.env.HILLHAUL_WEB_SHOTS) await page.screenshot({ path: process.env.HILLHAUL_WEB_SHOTS + "/driving.png" });
    await touch(cdp, "touchEnd", []);
    const driven = await changedPixels(page, stillLater, afterTilt);
    const drivenOn = await changedPixels(page, afterTilt, later);
    if (process.env.HILLHAUL_WEB_SHOTS) console.log("changed pixels", standing, driven, drivenOn);
    // Pixels of the hills that changed: standing still, then on the pedal, then on after the tilt.
    if (!(driven > 4 * standing + 2000)) throw new Error(`the truck did not go on the pedal (${standing} -> ${driven} pixels)`);
    if (!(drivenOn > 4 * standing + 2000))
      throw new Error(`the pedal let go when the tilt thumb lifted (${standing} -> ${drivenOn} pixels)`);
    if ((await scene(page)) !== 5) throw new Error("the level was left while driving");
  },

  // A new game is stored on the first visit; after a reload the game reads it back.
  async "the save survives a reload"(t) {
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?args=--ads%20off");
    await waitForScene(page, 1);
    if (!page.lines.includes("NewGame")) throw new Error("the first visit did not start a new game");
    await tap(page, AT.play);  // the player goes on: the save is written again
    await waitForScene(page, 2, 15000);
    await sleep(1000);
    page.lines.length = 0;
    await page.reload();
    await waitForScene(page, 1);
    if (page.lines.includes("NewGame") || page.lines.some((l) => l.startsWith("Save file not found")))
      throw new Error("the save was lost on reload:\n" + page.lines.join("\n"));
  },

  // A scenario from the site runs in the page and reports through the console and the title; a
  // scenario from another site is refused.
  async "a scenario runs in the page"(t) {
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?scenario=//example.invalid/x.scn");
    await page.waitForFunction(() => / passed, \d+ failed$/.test(document.title), { timeout: 60000, polling: 100 });
    if ((await page.title()) !== "0 passed, 1 failed") throw new Error(`another site's scenario ran: ${await page.title()}`);
    page.lines.length = 0;
    await page.goto(t.base + "index.html?scenario=web-scenarios/page_menu.scn&args=--ads%20off");
    await page.waitForFunction(() => / passed, \d+ failed$/.test(document.title), { timeout: 240000, polling: 200 });
    const title = await page.title();
    const last = page.lines.filter((l) => / passed, \d+ failed$/.test(l)).pop();
    if (last !== title) throw new Error(`the title "${title}" is not the console's last line "${last}"`);
    const [passed, failed] = title.match(/\d+/g).map(Number);
    if (failed !== 0 || passed < 6)
      throw new Error(`scenario: ${title}\n` + page.lines.filter((l) => l.startsWith("FAIL")).join("\n"));
  },

  // Landscape to portrait and back: the turn card comes and goes, the canvas follows at the pixel
  // ratio, and the same game goes on (no reload, same scene).
  async "rotating keeps the game"(t) {
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?args=--ads%20off");
    await waitForScene(page, 1);
    await tap(page, AT.play);
    await waitForScene(page, 2, 15000);
    await page.evaluate(() => (window.stillHere = true));
    const look = () => page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, card: getComputedStyle(document.getElementById("turn")).display };
    });
    const sizes = [];
    for (const vp of [{ ...PHONE, width: 390, height: 844, isLandscape: false }, PHONE]) {
      await page.setViewport(vp);
      await sleep(1000);
      sizes.push(await look());
    }
    const [portrait, landscape] = sizes;
    if (portrait.card !== "flex") throw new Error("no turn-your-phone card in portrait");
    if (portrait.w !== 780 || portrait.h !== 1688) throw new Error(`portrait canvas ${portrait.w}x${portrait.h}`);
    if (landscape.card !== "none") throw new Error("the turn card stayed in landscape");
    if (landscape.w !== 1688 || landscape.h !== 780) throw new Error(`landscape canvas ${landscape.w}x${landscape.h}`);
    if (!(await page.evaluate(() => window.stillHere)) || (await scene(page)) !== 2)
      throw new Error("the game was lost on rotation");
    await tap(page, AT.levels);  // and it still takes taps where the layout put them
    await waitForScene(page, 4, 15000);
  },

  // After a first visit the service worker has the game: with the network cut it loads and plays.
  async "offline after the first visit"(t) {
    const page = await phonePage(t.browser);
    await page.goto(t.base + "index.html?args=--ads%20off");
    await waitForScene(page, 1);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("hillhaul-")));
      for (;;) {  // the whole game is kept, not just what has been asked for so far
        if ((await cache.keys()).length >= 9) return;
        await new Promise((ok) => setTimeout(ok, 100));
      }
    });
    await page.setOfflineMode(true);
    await page.reload();
    await waitForScene(page, 1);
    await tap(page, AT.play);
    await waitForScene(page, 2, 15000);
  },
};

// The remote settings server of the update test: it keeps what it was asked.
const settingsAsked = [];
const answers = {
  "/settings": (req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      settingsAsked.push({ method: req.method, type: req.headers["content-type"], body });
      const origin = `http://${req.headers.host}`;
      res.writeHead(200, { "Content-Type": "application/json" });
      res.end(JSON.stringify({
        assignmentId: "web-1",
        settings: { AppBundleVersion: 8, LastBundleVersion: 7, forceUpdate: true, UrlUpdate: `${origin}/update.html`,
                    DescriptionUpdateText: "Please update to keep hauling.", versoinUpdateText: "Version 8" },
      }));
    });
  },
};

const wanted = process.argv.slice(2);
let failed = 0, passed = 0;
for (const [name, test] of Object.entries(tests)) {
  if (wanted.length && !wanted.some((w) => name.includes(w))) continue;
  const t = await start(answers);
  const began = Date.now();
  try {
    await test(t);
    passed++;
    console.log(`ok   ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  } finally {
    await t.close();
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
