// The heaviest mission in the browser: car06 with its full load on Level (04), the pedal held down
// on a landscape phone's page in headless Chromium. Prints (never asserts) the frame figures the page
// sees and the physics step's share of them:
//   - per frame, the game's own time (the page's frame callback, start to end) and the time between
//     frames: p50, p99, max;
//   - the physics step (the game's world step, and Box2D's own step inside it) from the browser's
//     sampling profiler: ms per second of play and per 0.02 s step. The page must be a build with
//     function names (bench/web_heavy_frames.sh links one); without names only the frames are printed.
//
//   node bench/web_heavy_frames.mjs SAVE.fun1 [SECONDS]
// SAVE opens Level (04) for car06 (bench/web_heavy_frames.sh makes one). HILLHAUL_WEB_SITE names the
// site, HILLHAUL_WEB_SHOTS a folder for screenshots of the way there.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { loadSave, phonePage, start, waitForScene } from "../tests/web/harness.mjs";

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const [savePath, secondsArg] = process.argv.slice(2);
if (!savePath) {
  console.error("usage: node bench/web_heavy_frames.mjs SAVE.fun1 [SECONDS]");
  process.exit(2);
}
const seconds = Number(secondsArg || 12);
const shots = process.env.HILLHAUL_WEB_SHOTS;
const kStep = 0.02;  // the game's physics step, in game seconds

function spread(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { p50: at(0.5), p99: at(0.99), max: v[v.length - 1], mean: v.reduce((a, b) => a + b, 0) / v.length };
}
const ms = (x) => x.toFixed(2);

// Time inside functions (with what they call) that pass each test, from a sampling profile; `leaf`
// tests count a sample only by the function it was taken in.
function inclusive(profile, tests) {
  const parent = new Map(), byId = new Map();
  for (const n of profile.nodes) {
    byId.set(n.id, n);
    for (const c of n.children || []) parent.set(c, n.id);
  }
  const totals = Object.fromEntries(Object.keys(tests).map((k) => [k, 0]));
  let all = 0;
  profile.samples.forEach((id, i) => {
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;  // µs to ms: the delta after a sample is its time
    all += dt;
    const stack = [];
    for (let at = id; at !== undefined; at = parent.get(at)) stack.push(byId.get(at).callFrame.functionName);
    for (const [k, { test, leaf }] of Object.entries(tests))
      if (leaf ? test(stack[0], stack) : stack.some(test)) totals[k] += dt;
  });
  return { totals, all };
}

const t = await start();
try {
  const page = await phonePage(t.browser);
  await page.goto(t.base + "index.html?args=--ads%20off");
  await waitForScene(page, 1);
  // The save goes into the page's store as the game keeps it, then the page starts again.
  await sleep(1000);
  await loadSave(page, readFileSync(savePath));
  await sleep(800);
  await page.touchscreen.tap(421, 187);  // Play
  await waitForScene(page, 2, 15000);
  await sleep(800);
  await page.touchscreen.tap(753, 357);  // Levels
  await waitForScene(page, 4, 15000);
  await sleep(800);
  if (shots) await page.screenshot({ path: join(shots, "web-heavy-levels.png") });
  await page.touchscreen.tap(643, 135);  // Stage 4, the top row's last
  await waitForScene(page, 5, 30000);
  await sleep(6000);
  if (shots) await page.screenshot({ path: join(shots, "web-heavy-briefing.png") });
  await page.touchscreen.tap(505, 229);  // Take mission, right of the prize card
  await sleep(3000);

  // Each frame's own time and its start, from the page's frame callback.
  await page.evaluate(() => {
    const f = (window.heavyFrames = { busy: [], starts: [], on: false });
    let t0 = 0;
    Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => {
      if (!f.on) return;
      f.busy.push(performance.now() - t0);
      f.starts.push(t0);
    };
  });
  const cdp = await page.createCDPSession();
  const pedal = { x: 717, y: 334, id: 1, radiusX: 8, radiusY: 8, force: 1 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pedal] });
  await sleep(2000);
  await page.evaluate(() => { window.heavyFrames.on = true; });
  await sleep(seconds * 1000);
  const frames = await page.evaluate(() => { window.heavyFrames.on = false; return window.heavyFrames; });
  if (shots) await page.screenshot({ path: join(shots, "web-heavy-driving.png") });

  // The physics, from the browser's sampling profiler, over the next stretch of the same drive.
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 250 });
  await cdp.send("Profiler.start");
  const profiled = Math.max(4, seconds / 2);
  await sleep(profiled * 1000);
  const { profile } = await cdp.send("Profiler.stop");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  if (shots) await page.screenshot({ path: join(shots, "web-heavy-later.png") });

  const busy = spread(frames.busy);
  const gaps = spread(frames.starts.slice(1).map((s, i) => s - frames.starts[i]));
  const wall = (frames.starts[frames.starts.length - 1] - frames.starts[0]) / 1000;
  console.log(`car06 with its load on Level (04), pedal down, ${frames.busy.length} frames over ${wall.toFixed(1)} s ` +
              `(${(frames.busy.length / wall).toFixed(1)} frames a second, software WebGL, 844x390 at 2x)`);
  console.log(`game's own time a frame: p50 ${ms(busy.p50)} ms, p99 ${ms(busy.p99)} ms, max ${ms(busy.max)} ms, mean ${ms(busy.mean)} ms`);
  console.log(`time between frames:     p50 ${ms(gaps.p50)} ms, p99 ${ms(gaps.p99)} ms, max ${ms(gaps.max)} ms`);

  const world = "PhysicsWorld::fixedStep(";
  const named = profile.nodes.some((n) => n.callFrame.functionName.includes(world));
  if (!named) {
    console.log("physics step: this build carries no function names (bench/web_heavy_frames.sh links one that does)");
  } else {
    const has = (name) => (f) => f.includes(name);
    const { totals, all } = inclusive(profile, {
      frame: { test: has("Engine::runFrame(") },
      world: { test: has(world) },
      box2d: { leaf: true, test: (f, stack) => f.startsWith("b2") && stack.some(has(world)) },
      broadphase: { test: has("b2ContactManager::FindNewContacts(") },
      narrowphase: { test: has("b2ContactManager::Collide(") },
      solver: { test: (f) => f.startsWith("b2ContactSolver::") || f.startsWith("b2Island::") },
    });
    // The game keeps to real time at these frame gaps (it drops time only past a third of a second
    // a frame): one step each 0.02 s.
    const steps = profiled / kStep;
    const perStep = (k) => ms(totals[k] / steps);
    console.log(`physics (${profiled.toFixed(0)} s profiled, ${(all / 1000).toFixed(1)} s of samples every 250 us, ` +
                `${steps.toFixed(0)} steps of 0.02 s):`);
    console.log(`  world step ${perStep("world")} ms a step (${ms(totals.world / profiled)} ms a second), ` +
                `${((100 * totals.world) / Math.max(totals.frame, 1e-9)).toFixed(0)} % of the game's frame time ` +
                `(${ms(totals.frame / profiled)} ms a second)`);
    console.log(`  in Box2D's own code ${perStep("box2d")} ms a step: broadphase pairs ${perStep("broadphase")}, ` +
                `narrowphase ${perStep("narrowphase")}, contact solver and islands ${perStep("solver")} ms`);
  }
} finally {
  await t.close();
}
