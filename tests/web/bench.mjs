// Measures the browser build in headless Chromium at 540 x 960: the download (gzip), the load
// to the first frame from 127.0.0.1, and the frame times of a run. Not a test: it prints the
// figures for bench/README.md.
//   node tests/web/bench.mjs [--screenshot FILE]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { buildFolder, command, launch, openGame, startServer, waitForGame } from "./browser.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const screenshotAt = process.argv.indexOf("--screenshot");

let total = 0;
let totalGzip = 0;
for (const file of ["sidecut.wasm", "sidecut.js", "sidecut.data", "index.html", "sidecut_page.js", "sw.js"]) {
  const bytes = fs.readFileSync(path.join(buildFolder, file));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGzip += gzip;
  console.log(`${file}: ${bytes.length} bytes, ${gzip} gzip`);
}
console.log(`download: ${total} bytes, ${totalGzip} gzip (${(totalGzip / 1e6).toFixed(2)} MB)`);

const server = await startServer();
const loads = [];
for (let i = 0; i < 5; ++i) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sidecut-bench-"));
  const browser = await launch(profile);
  const { page } = await openGame(browser, server.url);
  await page.waitForFunction(() => Module.firstFrameAt !== undefined, { timeout: 30000, polling: 20 });
  loads.push(await page.evaluate(() => Module.firstFrameAt));
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`load to first frame (fresh profile): median ${quantile(loads, 0.5).toFixed(0)} ms, ` +
  `${loads.map((ms) => ms.toFixed(0)).join(", ")}`);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sidecut-bench-"));
const browser = await launch(profile);
try {
  const { page } = await openGame(browser, server.url);
  await waitForGame(page);
  await command(page, "setpref baslangic int 0");
  await command(page, "click DeclineConsent");
  await sleep(3500);
  await page.touchscreen.tap(270, 650);
  await sleep(1500);
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + 8000;
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (now < end) {
        requestAnimationFrame(step);
      } else {
        resolve(times);
      }
    };
    requestAnimationFrame(step);
  }));
  if (screenshotAt > 0) {
    await page.screenshot({ path: process.argv[screenshotAt + 1] });
  }
  console.log(`run frame times over ${frames.length} frames: median ${quantile(frames, 0.5).toFixed(2)} ms, ` +
    `p99 ${quantile(frames, 0.99).toFixed(2)} ms`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
