// Starts the page server and headless Chromium (Debian's, through SwiftShader for WebGL 2) for
// the browser tests, and helpers the tests share.
import { spawn } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
export const buildFolder = process.env.SIDECUT_WEB_BUILD ?? path.join(root, "build-web");

// Serves build-web/ on a free port of 127.0.0.1; resolves to { url, stop }.
export async function startServer() {
  const port = 18000 + Math.floor(Math.random() * 2000);
  const server = spawn("python3", [path.join(root, "web", "serve.py"), buildFolder, String(port), "-q"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  await once(server.stdout, "data");
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => server.kill(),
  };
}

// A phone-shaped page: 540 x 960 CSS pixels, touch, mobile.
export const phone = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

export async function launch(userDataDir) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--no-default-browser-check"];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");  // Chromium refuses to start its sandbox as root
  }
  return puppeteer.launch({
    executablePath: process.env.SIDECUT_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args,
    userDataDir,
    defaultViewport: phone,
  });
}

// Opens the page, collecting console errors and page errors into the returned list.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  const lines = [];
  page.on("console", (message) => {
    lines.push(message.text());
    if (message.type() === "error") {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  await page.goto(url, { waitUntil: "load" });
  return { page, problems, lines };
}

// Waits until the game runs its frames (the driver function answers).
export async function waitForGame(page, timeout = 30000) {
  await page.waitForFunction(() => {
    try {
      return window.sidecut.command("pref baslangic").length === 1;
    } catch {
      return false;
    }
  }, { timeout, polling: 100 });
}

// One driver line through the page's function.
export function command(page, line) {
  return page.evaluate((text) => window.sidecut.command(text), line);
}

// The canvas as RGBA pixels: { width, height, pixels }.
export async function canvasPixels(page) {
  const shot = await page.screenshot({ type: "png", encoding: "base64" });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data: pixels } = context.getImageData(0, 0, image.width, image.height);
    return { width: image.width, height: image.height, pixels: Array.from(pixels) };
  }, shot);
}

// How many distinct colours (quantised to 4 bits a channel) a picture holds, and its share of
// pixels near a colour.
export function colourFacts(picture) {
  const seen = new Set();
  for (let i = 0; i < picture.pixels.length; i += 4) {
    const [r, g, b] = [picture.pixels[i] >> 4, picture.pixels[i + 1] >> 4, picture.pixels[i + 2] >> 4];
    seen.add((r << 8) | (g << 4) | b);
  }
  return { colours: seen.size };
}
