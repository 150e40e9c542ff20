// The web build's figures, printed (never asserted): what a first visit downloads (gzipped), start to
// the first drawn frame and to the start menu, and frames a second with the game's own time per frame
// while driving car06 with its load on Stage 1 (the stage a save from that file opens).
//   node tests/web/figures.mjs SAVE.fun1      (a save with car06 and Stage 4 open, e.g. from
//                                             `hillhaul save import tests/data/level/car06_level04.json`)
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { loadSave, phonePage, site, start, waitForScene } from "./harness.mjs";

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const savePath = process.argv[2];
const shots = process.env.HILLHAUL_WEB_SHOTS;

// What a first visit fetches: every file of the site (the service worker takes all of them).
let raw = 0, packed = 0;
for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  raw += statSync(join(site, name)).size;
  const gz = gzipSync(bytes, { level: 9 }).length;
  packed += gz;
  console.log(`download ${name}: ${(bytes.length / 1024).toFixed(0)} KiB, gzipped ${(gz / 1024).toFixed(0)} KiB`);
}
console.log(`download total: ${(raw / 1048576).toFixed(2)} MiB, gzipped ${(packed / 1048576).toFixed(2)} MiB`);

const t = await start();
try {
  const page = await phonePage(t.browser);
  await page.goto(t.base + "index.html?args=--ads%20off");
  await waitForScene(page, 1);
  const times = await page.evaluate(() => window.hillhaulTimes);
  console.log(`page start to first frame: ${times.firstFrame.toFixed(0)} ms; to the start menu: ${times.scene1.toFixed(0)} ms`);
  if (shots) await page.screenshot({ path: join(shots, "web-menu-844x390.png") });

  if (savePath) {
    // The save goes into the page's store as the game keeps it, then the page starts again.
    await sleep(1000);
    await loadSave(page, readFileSync(savePath));
    await sleep(800);
    await page.touchscreen.tap(421, 187);  // Play
    await waitForScene(page, 2, 15000);
    await sleep(800);
    if (shots) await page.screenshot({ path: join(shots, "web-trucks.png") });
    await page.touchscreen.tap(753, 357);  // Levels
    await waitForScene(page, 4, 15000);
    await sleep(800);
    if (shots) await page.screenshot({ path: join(shots, "web-levels.png") });
    await page.touchscreen.tap(194, 108);  // Stage 1
    await waitForScene(page, 5, 30000);
    await sleep(6000);
    await page.touchscreen.tap(505, 229);  // Take mission, right of the briefing's prize card
    await sleep(3000);
    // The game's own time per frame: the page's frame callback, from its start to its end.
    await page.evaluate(() => {
      const m = (window.frameFigures = { frames: 0, busy: 0, began: 0 });
      let t0 = 0;
      Module.preMainLoop = () => { t0 = performance.now(); };
      Module.postMainLoop = () => { m.busy += performance.now() - t0; m.frames++; };
    });
    const cdp = await page.createCDPSession();
    const pedal = { x: 717, y: 334, id: 1, radiusX: 8, radiusY: 8, force: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pedal] });
    await sleep(2000);
    const first = await page.evaluate(() => ({ ...window.frameFigures, at: performance.now() }));
    await sleep(10000);
    const last = await page.evaluate(() => ({ ...window.frameFigures, at: performance.now() }));
    if (shots) await page.screenshot({ path: join(shots, "web-driving-car06.png") });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    const frames = last.frames - first.frames;
    const seconds = (last.at - first.at) / 1000;
    console.log(`driving car06 with its load: ${(frames / seconds).toFixed(1)} frames a second, ` +
                `${((last.busy - first.busy) / frames).toFixed(1)} ms of the game's own time a frame ` +
                `(${frames} frames over ${seconds.toFixed(1)} s, software WebGL)`);
  }
  for (const [name, vp] of [["390x844", { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
                            ["1280x720", { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false }]]) {
    if (!shots) break;
    await page.setViewport(vp);
    await sleep(1500);
    await page.screenshot({ path: join(shots, `web-${name}.png`) });
  }
} finally {
  await t.close();
}
