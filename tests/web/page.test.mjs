// The web page in a real browser: Debian's chromium, driven by playwright-core, against the test
// page served from a folder on localhost. A player's first visit (consent and age by taps, the
// menu, pack 1 level 2 played to its end), what a reload keeps, the second tab, and the page
// offline once the service worker has it. Screenshots of the menu and a level at phone size go to
// ZORVEL_WEB_SHOTS.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFile, mkdir } from "node:fs/promises";
import { existsSync } from "node:fs";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH, "resolve-here.js"));
const { chromium } = require("playwright-core");

const site = process.env.ZORVEL_WEB_SITE;
const shots = process.env.ZORVEL_WEB_SHOTS;
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png" };

// A plain static server, as any web host is: no special headers.
let server, origin;
function serve() {
  server = createServer(async (req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(site, path.normalize(rel));
    if (!file.startsWith(site) || !existsSync(file)) return res.writeHead(404).end();
    const body = await readFile(file);
    res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    origin = `http://127.0.0.1:${server.address().port}/`;
    resolve();
  }));
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH || "").split(":")) {
    const p = path.join(dir, "chromium");
    if (existsSync(p)) return p;
  }
  throw new Error("chromium is not on PATH");
}

let browser;
before(async () => {
  await serve();
  await mkdir(shots, { recursive: true });
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-gpu", "--use-gl=swiftshader", "--autoplay-policy=user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath: chromiumOnPath(), headless: true, args });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A phone: 360x640 points at 3 pixels a point, 1080x1920 pixels.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true };

async function open(context) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  page.said = [];
  page.on("console", (m) => {
    page.said.push(m.text());
    if (["warning", "error"].includes(m.type())) console.log("page says:", m.text());
  });
  await page.goto(origin);
  return page;
}
async function running(page, ms = 60000) {
  await page.waitForFunction(() => ["running", "refused", "storage-failed", "crashed"].includes(window.zorvelState),
                             null, { timeout: ms });
  assert.equal(await page.evaluate(() => window.zorvelState), "running");
}
async function run(page, line) {
  const out = await page.evaluate((l) => window.zorvelCommand(l), line);
  if (!out.startsWith("ok\n")) throw new Error(`${line}: ${out}`);
  return out.slice(3);
}
async function scenes(page) {
  const out = await run(page, "dump");
  return JSON.parse(out.slice(out.indexOf("{"))).scenes;
}
async function waitFor(page, current, overlay = "", ms = 20000) {
  const end = Date.now() + ms;
  let s;
  while (Date.now() < end) {
    s = await scenes(page);
    if (s.current === current && (overlay === "*" || s.overlay === overlay)) return s;
    await page.waitForTimeout(150);
  }
  throw new Error(`waited for ${current}/${overlay}, saw ${JSON.stringify(s)}`);
}
const number = async (page, sql) => parseInt(await run(page, "query " + sql), 10);
// The page counts as written once every commit it made is in IndexedDB.
const persisted = (page) => page.evaluate(() => window.zorvelPersisted());

let menuCoins;
test("a first visit: loading bar, consent and age by taps, the menu, pack 1 level 2 to its end", async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  // The loading bar shows within a second of navigation.
  await page.waitForSelector("#fill", { state: "visible", timeout: 1000 });
  await running(page);
  // What came over the network before the game's first frame, and how long it took.
  const loaded = await page.evaluate(() => ({
    bytes: performance.getEntriesByType("resource").reduce((n, e) => n + (e.encodedBodySize || 0), 0),
    ms: performance.now(),
  }));
  console.log(`web page: ${(loaded.bytes / 1e6).toFixed(2)} MB fetched, first frame after ${loaded.ms.toFixed(0)} ms`);
  await waitFor(page, "launch", "termsAndPrivacy", 30000);
  await run(page, "tapName acceptBtn");
  await waitFor(page, "launch", "selectAge");
  for (const key of ["key2", "key5", "okKey"]) await run(page, "tapName " + key);
  await waitFor(page, "mainScene", "", 30000);
  await persisted(page);
  assert.equal(await number(page, "SELECT value FROM settings WHERE name = 'policyAndTerms'"), 1);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, "menu-360x640@3.png") });

  // Pack 1 level 2, opened as the level list opens it, played by tapping the right tiles.
  await run(page, 'goto gameScene {"gameType":"standart","pack":1,"level":2,"completed":0}');
  await waitFor(page, "gameScene", "*", 30000);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(shots, "level-1-2-360x640@3.png") });
  const coinsBefore = await number(page, "SELECT value FROM settings WHERE name = 'coins'");
  const spelt = parseInt(await run(page, "playLevel 1 2"), 10);
  assert.ok(spelt > 0, "words were spelt");
  await waitFor(page, "levelEnd", "*", 30000);
  await persisted(page);
  assert.equal(await number(page, "SELECT completed FROM level WHERE pack = 1 AND level = 2"), 1);
  menuCoins = await number(page, "SELECT value FROM settings WHERE name = 'coins'");
  assert.ok(menuCoins > coinsBefore, "the level's coins are credited");

  // A reload keeps the level completed with its coins, and asks for no consent again.
  await page.reload();
  await running(page);
  await waitFor(page, "mainScene", "*", 30000);
  assert.equal(await number(page, "SELECT completed FROM level WHERE pack = 1 AND level = 2"), 1);
  assert.equal(await number(page, "SELECT value FROM settings WHERE name = 'coins'"), menuCoins);

  // A second tab of the same browser is refused and writes nothing.
  const second = await open(context);
  await second.waitForFunction(() => window.zorvelState === "refused", null, { timeout: 20000 });
  const message = await second.textContent("#message");
  assert.match(message, /другой вкладке/);
  await second.screenshot({ path: path.join(shots, "second-tab-360x640@3.png") });
  await second.close();

  // Offline, the service worker serves the page and the game starts.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await running(page);
  await context.setOffline(true);
  await page.reload();
  await running(page);
  await waitFor(page, "mainScene", "*", 30000);
  await context.setOffline(false);
  await context.close();
});

// The files a page fetched, by their path on the site.
const fetched = (page) => page.evaluate(() => performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname));
async function pastConsent(page) {
  await running(page);
  await waitFor(page, "launch", "termsAndPrivacy", 30000);
  await run(page, "tapName acceptBtn");
  await waitFor(page, "launch", "selectAge");
  for (const key of ["key2", "key5", "okKey"]) await run(page, "tapName " + key);
  await waitFor(page, "mainScene", "", 30000);
}

test("photographs come when a level asks for them, and offline only those fetched before", async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await pastConsent(page);
  assert.deepEqual((await fetched(page)).filter((p) => p.includes("/later/images/")), [],
                   "no photograph before a level asks for one");
  // The music follows the menu.
  await page.waitForFunction(() => performance.getEntriesByType("resource").some((e) => /later\/sounds\/game_music/.test(e.name)),
                             null, { timeout: 20000 });

  // Level selection of pack 2 waits for its thumbnails and draws them all.
  await run(page, 'goto selectLevel {"pack":2}');
  await waitFor(page, "selectLevel", "", 30000);
  assert.ok((await fetched(page)).some((p) => p.startsWith("/later/images/pack2_cut/")), "the thumbnails were fetched");
  await run(page, "screenshot /tmp/levels-2.png");

  // A level of pack 3 straight after the start: it waits for its photograph, then shows it.
  await run(page, 'goto gameScene {"gameType":"standart","pack":3,"level":1,"completed":0}');
  await waitFor(page, "gameScene", "*", 30000);
  const after = await fetched(page);
  assert.ok(after.includes("/later/images/pack3/img_3-1.jpg"), "the level's photograph was fetched");
  assert.ok(!after.some((p) => p.includes("/later/images/pack4")), "no other pack's photographs");
  // Drawn with every picture it names: the driver's screenshot fails on a missing file.
  await run(page, "screenshot /tmp/level-3-1.png");
  // Every font the screens so far asked for opened, the text engine's fallback too.
  assert.deepEqual(page.said.filter((t) => /cannot open font/.test(t)), []);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, "level-3-1-360x640@3.png") });
  await run(page, "goto mainScene");
  await waitFor(page, "mainScene", "", 30000);
  await persisted(page);
  await page.evaluate(() => navigator.serviceWorker.ready);

  // Offline after this visit: the photograph fetched before comes from the service worker; one
  // never fetched keeps the menu and says there is no connection.
  await context.setOffline(true);
  await page.reload();
  await running(page);
  await waitFor(page, "mainScene", "*", 30000);
  await run(page, 'goto gameScene {"gameType":"standart","pack":4,"level":1,"completed":0}');
  await waitFor(page, "mainScene", "noInternet", 20000);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, "offline-level-never-fetched-360x640@3.png") });
  await run(page, "tapName okBtn");
  await waitFor(page, "mainScene", "", 20000);
  await run(page, 'goto gameScene {"gameType":"standart","pack":3,"level":1,"completed":0}');
  await waitFor(page, "gameScene", "*", 30000);
  await run(page, "screenshot /tmp/level-3-1-offline.png");
  await context.setOffline(false);
  await context.close();
});

test("a reload right after a find keeps that find", async () => {
  const context = await browser.newContext(phone);
  const page = await open(context);
  await running(page);
  await waitFor(page, "launch", "termsAndPrivacy", 30000);
  await run(page, "tapName acceptBtn");
  await waitFor(page, "launch", "selectAge");
  for (const key of ["key2", "key5", "okKey"]) await run(page, "tapName " + key);
  await waitFor(page, "mainScene", "", 30000);
  await run(page, 'goto gameScene {"gameType":"standart","pack":1,"level":2,"completed":0}');
  await waitFor(page, "gameScene", "*", 30000);
  const found = await number(page, "SELECT value FROM settings WHERE name = 'guessedWords'");
  await run(page, "spellFirst 1 2");
  // No wait for the page's own copy: the reload comes at once.
  await page.reload();
  await running(page);
  await waitFor(page, "mainScene", "*", 30000);
  assert.equal(await number(page, "SELECT value FROM settings WHERE name = 'guessedWords'"), found + 1);
  await context.close();
});
