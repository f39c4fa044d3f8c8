// The game's page in headless Chromium: it loads cleanly, draws its screens, answers touches,
// keeps its saves across reloads and plays offline from its service worker.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { canvasPixels, command, launch, openGame, phone, startServer, waitForGame } from "./browser.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let browser;
let profile;

before(async () => {
  server = await startServer();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "sidecut-web-"));
  browser = await launch(profile);
});

after(async () => {
  await browser?.close();
  server?.stop();
  fs.rmSync(profile, { recursive: true, force: true });
});

// The picture's pixel at (x, y) as [r, g, b].
function pixel(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return [picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]];
}

// The share of a picture's pixels within `tolerance` of `colour`.
function share(picture, colour, tolerance = 24) {
  let near = 0;
  for (let i = 0; i < picture.pixels.length; i += 4) {
    if (Math.abs(picture.pixels[i] - colour[0]) <= tolerance &&
        Math.abs(picture.pixels[i + 1] - colour[1]) <= tolerance &&
        Math.abs(picture.pixels[i + 2] - colour[2]) <= tolerance) {
      near += 1;
    }
  }
  return near / (picture.pixels.length / 4);
}

function answer(answers) {
  assert.equal(answers.length, 1, JSON.stringify(answers));
  return answers[0].value;
}

test("the page loads without a console error and draws the loading screen, then the menu", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  assert.equal(answer(await command(page, "active sceneLoading")), true);
  const loading = await canvasPixels(page);
  assert.equal(loading.width, 540);
  assert.equal(loading.height, 960);
  // The loading screen's plain dark-blue backdrop fills most of it.
  const backdrop = pixel(loading, 10, 10);
  assert.ok(backdrop[2] > backdrop[0] + 20, `a blue backdrop, not ${backdrop}`);
  assert.ok(share(loading, backdrop, 8) > 0.4, "the backdrop fills the loading screen");

  await page.waitForFunction(() => {
    const [state] = window.sidecut.command("state");
    return state.value.scene === "SampleScene" && state.value.panels.includes("anaMenu");
  }, { timeout: 20000, polling: 200 });
  await sleep(500);
  const menu = await canvasPixels(page);
  // The road scene behind the menu: far more colours than the flat loading screen, and the
  // backdrop's blue gone from the top corner.
  assert.notDeepEqual(pixel(menu, 10, 10), backdrop);
  assert.ok(share(menu, backdrop, 8) < 0.1, "the loading backdrop is gone");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the canvas keeps 9:16 with bars on other screen shapes, and the page does not scroll", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  for (const [width, height] of [[800, 960], [540, 1200], [540, 960]]) {
    await page.setViewport({ ...phone, width, height });
    await sleep(200);
    const box = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height,
        scroll: document.scrollingElement.scrollHeight - innerHeight };
    });
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, JSON.stringify(box));
    assert.ok(Math.abs(box.x * 2 + box.width - width) <= 1, `centred across: ${JSON.stringify(box)}`);
    assert.ok(Math.abs(box.y * 2 + box.height - height) <= 1, `centred down: ${JSON.stringify(box)}`);
    assert.ok(box.width === width || box.height === height, `fills one side: ${JSON.stringify(box)}`);
    assert.ok(box.scroll <= 0, "nothing to scroll");
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("consent is answered by a touch", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  await command(page, "setpref baslangic int 0");
  await page.waitForFunction(() => window.sidecut.command("active ConsentDisplay")[0].value === true,
    { timeout: 20000, polling: 200 });
  // "NO, THANKS": left of the middle, on the card's answer row.
  await page.touchscreen.tap(125, 497);
  await page.waitForFunction(() => window.sidecut.command("active ConsentDisplay")[0].value === false,
    { timeout: 5000, polling: 100 });
  assert.equal(answer(await command(page, "pref ShowPersonalizedAds")), 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a run started and swiped by touches slides a side section out", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.panels.includes("anaMenu"),
    { timeout: 20000, polling: 200 });
  await command(page, "setpref baslangic int 0");
  await page.touchscreen.tap(270, 650);  // TAP TO PLAY
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.speedStep > 0,
    { timeout: 10000, polling: 100 });
  await sleep(1500);
  const cdp = await page.createCDPSession();
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  await touch("touchStart", 270, 600);
  for (let step = 1; step <= 6; ++step) {
    await touch("touchMove", 270 - step * 40, 600);
    await sleep(16);
  }
  await touch("touchEnd");
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.sections.aracSol < 0,
    { timeout: 1500, polling: 50 });
  assert.deepEqual(problems, []);
  await page.close();
});

// Starts a run from the menu by a tap on TAP TO PLAY, past the guide and the consent card.
async function startRun(page) {
  await waitForGame(page);
  await command(page, "setpref baslangic int 0");
  if (answer(await command(page, "active ConsentDisplay"))) {
    await command(page, "click DeclineConsent");
  }
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.panels.includes("anaMenu"),
    { timeout: 20000, polling: 200 });
  await page.touchscreen.tap(270, 650);
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.scoring === true,
    { timeout: 10000, polling: 100 });
}

test("leaving the tab pauses the run and saves", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await startRun(page);
  await command(page, "setpref bt int 77");  // written at the frame's end, saved by the pause
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", { configurable: true,
      get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  await setHidden(false);
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.timeScale === 0,
    { timeout: 3000, polling: 50 });
  const before = answer(await command(page, "state")).distance;
  await sleep(500);
  assert.equal(answer(await command(page, "state")).distance, before, "the paused run stands still");
  assert.equal(answer(await command(page, "pref bt")), 77);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a run crashes, counts down and shows its results", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  const coinsBefore = answer(await command(page, "pref bt")) ?? 0;
  await startRun(page);
  // No swipes: the car drives into the first obstacle.
  await page.waitForFunction(() => window.sidecut.command("state")[0].value.scoring === false,
    { timeout: 60000, polling: 100 });
  const crashed = answer(await command(page, "state"));
  assert.ok(crashed.distance > 0, "the run drove before it crashed");
  // The crash panel counts down to 0, then the results show.
  assert.ok(crashed.panels.includes("yandinPanel"), JSON.stringify(crashed.panels));
  const first = Number(answer(await command(page, "text timee")));
  assert.ok(first > 0, `the countdown started above 0, at ${first}`);
  await page.waitForFunction(() => window.sidecut.command("text timee")[0].value === "0",
    { timeout: 30000, polling: 100 });
  await page.waitForFunction(() => window.sidecut.command("active yandiPanel")[0].value === true,
    { timeout: 10000, polling: 50 });
  // The run's coins are in the books.
  await sleep(500);
  assert.equal(answer(await command(page, "pref bt")), coinsBefore + crashed.coins);
  const results = await canvasPixels(page);
  assert.ok(share(results, pixel(results, 10, 10), 8) < 0.9, "the results screen is drawn");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the coins are still there after a reload", async () => {
  const { page, problems } = await openGame(browser, server.url);
  await waitForGame(page);
  await command(page, "setpref bt int 4321");
  await command(page, "frames 2");
  // The copy to IndexedDB is asynchronous: wait until it is done.
  await page.waitForFunction(() => !Module.sidecutStore.syncing, { timeout: 5000 });
  await sleep(300);
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  assert.equal(answer(await command(page, "pref bt")), 4321);
  assert.deepEqual(problems, []);
  await page.close();
});

test("without lasting storage the page says so once and the game plays on", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
  });
  const warnings = [];
  const problems = [];
  page.on("console", (message) => {
    if (["warn", "warning"].includes(message.type()) && message.text().startsWith("sidecut:")) {
      warnings.push(message.text());
    }
    if (message.type() === "error") {
      problems.push(message.text());
    }
  });
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(server.url, { waitUntil: "load" });
  await waitForGame(page);
  await command(page, "setpref bt int 5");
  await command(page, "frames 3");
  await sleep(300);
  assert.equal(answer(await command(page, "pref bt")), 5, "the game keeps its values in memory");
  assert.equal(warnings.length, 1, JSON.stringify(warnings));
  assert.deepEqual(problems, []);
  await page.close();
});

test("a second load plays offline from the service worker", async () => {
  const { page } = await openGame(browser, server.url);
  await waitForGame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(500);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await waitForGame(page);
  assert.equal(typeof answer(await command(page, "state")).frame, "number");
  await page.setOfflineMode(false);
  await page.close();
});
