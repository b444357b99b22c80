// The web page's figures for the benchmark table, each beside its goal:
//  - the sizes of the WASM, the script and the data the page fetches before the game starts;
//  - the bytes fetched until the main menu is there, at each screen size (goal 15 MB);
//  - navigation to the game's first frame and to the menu of a returning player, in headless
//    Chromium on a phone-like link, against a page on the same link that only fetches the same
//    files (same run, medians of several runs with their spread);
//  - a level's whole frame in Chromium against the desktop build's in a window, same level,
//    same screen size, same machine.
// Rows go to ZORVEL_WEB_TABLE in the shared table's form; every line is printed too.
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFile, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { execFile } from "node:child_process";
import path from "node:path";

const require = createRequire(path.join(process.env.NODE_PATH, "resolve-here.js"));
const { chromium } = require("playwright-core");

const SITE = process.env.ZORVEL_WEB_SITE;
const TEST_SITE = process.env.ZORVEL_WEB_TEST_SITE;
const TABLE = process.env.ZORVEL_WEB_TABLE;
const RUNS = 5;
// A good phone connection: 20 Mbit/s down, 5 up, 40 ms round trip.
const LINK = { offline: false, latency: 40, downloadThroughput: (20e6 / 8), uploadThroughput: (5e6 / 8) };
const MB = 1e6;

const rows = [];
function row(what, value, unit, goal, met) {
  rows.push([what, Number(value.toPrecision(3)), unit, goal, met ? "met" : "MISSED"].join("\t"));
  console.log(`${what}: ${value.toFixed(3)} ${unit} (goal ${goal}) ${met ? "met" : "MISSED"}`);
}
const atMost = (what, value, unit, goal) => row(what, value, unit, `at most ${goal} ${unit}`, value <= goal);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)}`;

// Both folders on one plain static server, each under its own prefix, with the fetch-only page.
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png" };
const FETCH_ONLY = `<!doctype html><meta charset="utf-8"><script>
(async () => {
  const files = new URLSearchParams(location.search).get("files").split(",");
  await Promise.all(files.map(async (f) => new Uint8Array(await (await fetch(f)).arrayBuffer())));
  window.fetchedAt = performance.now();
})();
</script>`;
let origin;
const server = createServer(async (req, res) => {
  const url = new URL(req.url, "http://x");
  const [, prefix, ...rest] = decodeURIComponent(url.pathname).split("/");
  const root = prefix === "site" ? SITE : prefix === "test" ? TEST_SITE : null;
  if (!root) return res.writeHead(404).end();
  const rel = rest.join("/") || "index.html";
  if (rel === "fetch-only.html") return res.writeHead(200, { "content-type": types[".html"] }).end(FETCH_ONLY);
  const file = path.join(root, path.normalize(rel));
  if (!file.startsWith(root) || !existsSync(file)) return res.writeHead(404).end();
  const body = await readFile(file);
  res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" }).end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
origin = `http://127.0.0.1:${server.address().port}`;

const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
              "--disable-gpu", "--use-gl=swiftshader"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const chromiumPath = (process.env.PATH || "").split(":").map((d) => path.join(d, "chromium")).find(existsSync);
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });

async function command(page, line) {
  const out = await page.evaluate((l) => window.zorvelCommand(l), line);
  if (!out.startsWith("ok\n")) throw new Error(`${line}: ${out}`);
  return out.slice(3);
}
async function until(page, test, ms = 60000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await page.evaluate(test).catch(() => false)) return;
    await page.waitForTimeout(50);
  }
  throw new Error("waited too long for " + test);
}
const inScene = (name, overlay) =>
  new Function(`return window.zorvelState === "running" && window.zorvelCommand("expectScene current ${name}").startsWith("ok") &&
    window.zorvelCommand("expectScene overlay ${overlay}").startsWith("ok")`);
async function pastConsent(page) {
  await until(page, inScene("launch", "termsAndPrivacy"));
  await command(page, "tapName acceptBtn");
  await until(page, inScene("launch", "selectAge"));
  for (const key of ["key2", "key5", "okKey"]) await command(page, "tapName " + key);
  await until(page, inScene("mainScene", "-"));
}
const fetchedBytes = (page) => page.evaluate(() =>
  performance.getEntriesByType("resource").map((e) => ({ name: new URL(e.name).pathname, bytes: e.encodedBodySize || 0,
                                                         start: e.startTime })));

const site = JSON.parse(await readFile(path.join(SITE, "site.json"), "utf8"));
const testSite = JSON.parse(await readFile(path.join(TEST_SITE, "site.json"), "utf8"));

// Sizes.
atMost("web: zorvel.wasm", site.wasmBytes / MB, "MB", 4);
atMost("web: zorvel.js", site.jsBytes / MB, "MB", 0.5);
atMost("web: core data (fonts, effects, texts, database, pictures)", site.packs.core / MB, "MB", 6);
for (const [pack, bytes] of Object.entries(site.packs).filter(([p]) => p.startsWith("bucket_")))
  atMost(`web: picture bucket ${pack.slice(7)}`, bytes / MB, "MB", 7);

// Bytes to the menu, by screen size: a first visit, consent and age passed by taps. The test
// page is the one with the hook that reads the scenes; its WASM and script are counted at the
// deployed page's sizes.
const earlyLater = [];
const hookExtra = { "zorvel.wasm": testSite.wasmBytes - site.wasmBytes, "zorvel.js": testSite.jsBytes - site.jsBytes };
for (const [label, viewport, scale] of [["1080x1920", { width: 360, height: 640 }, 3],
                                        ["720x1280", { width: 360, height: 640 }, 2],
                                        ["1536x2048", { width: 768, height: 1024 }, 2],
                                        ["480x800", { width: 320, height: 533 }, 1.5]]) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${origin}/test/`);
  await pastConsent(page);
  // The menu asks for its music as it takes its first tap: what started before that counts.
  const all = await fetchedBytes(page);
  const music = all.filter((e) => e.name.includes("/later/sounds/"));
  const menuAt = music.length ? Math.min(...music.map((e) => e.start)) : Infinity;
  const entries = all.filter((e) => e.start < menuAt);
  const bytes = entries.reduce((n, e) => n + e.bytes - (hookExtra[path.basename(e.name)] || 0), 0);
  const later = entries.filter((e) => e.name.includes("/later/")).map((e) => e.name);
  earlyLater.push(...later);
  if (later.length) console.log(`  files that come later, fetched before the menu at ${label}: ${later.join(" ")}`);
  console.log(`  after the menu at ${label}: ${all.filter((e) => e.start >= menuAt).map((e) => e.name).join(" ")}`);
  atMost(`web: bytes to the main menu at ${label}`, bytes / MB, "MB", 15);
  await context.close();
}

// What comes later, and whether any of it came before the menu at some screen size.
for (const [what, folder] of [["photographs, thumbnails and theme pictures", "images/"], ["voice", "voice/"],
                              ["music", "sounds/"]]) {
  const early = earlyLater.filter((n) => n.includes("/later/" + folder)).length;
  const bytes = Object.entries(site.later || {}).filter(([f]) => f.startsWith(folder)).reduce((n, [, b]) => n + b, 0);
  row(`web: ${what}, fetched when the game asks (${early} fetched before the menu)`, bytes / MB, "MB",
      "none before the menu", early === 0);
}

// Navigation to the first frame, and a returning player's navigation to the menu, on the link,
// against the fetch-only page fetching the same files on the same link. No service worker: the
// link's limit does not reach the worker's own fetches, and a first visit has none yet.
{
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true,
                                             serviceWorkers: "block" });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${origin}/test/`);
  await pastConsent(page); // the player is a returning one from now on
  const files = (await fetchedBytes(page)).map((e) => e.name).filter((n) => !n.includes("/later/") && !n.endsWith("sw.js"));
  await page.evaluate(() => window.zorvelPersisted());
  const frame = [], menu = [], fetchOnly = [];
  const fresh = async () => {
    // Nothing kept between runs but the progress: no HTTP cache.
    await cdp.send("Network.clearBrowserCache");
    await page.goto("about:blank");
  };
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", LINK);
  for (let run = 0; run < RUNS; ++run) {
    await fresh();
    await page.goto(`${origin}/test/fetch-only.html?files=${encodeURIComponent([...new Set(files)].join(","))}`);
    await page.waitForFunction(() => window.fetchedAt, null, { timeout: 120000, polling: 20 });
    fetchOnly.push(await page.evaluate(() => window.fetchedAt));
    await fresh();
    await page.goto(`${origin}/test/`);
    await page.waitForFunction(() => window.zorvelState === "running", null, { timeout: 120000, polling: "raf" });
    frame.push(await page.evaluate(() => performance.now()));
    await page.waitForFunction(() => window.zorvelCommand?.("expectScene current mainScene").startsWith("ok"), null,
                               { timeout: 60000, polling: "raf" });
    menu.push(await page.evaluate(() => performance.now()));
  }
  console.log(`  fetch only ${fetchOnly.map((x) => x.toFixed(0)).join(" ")} ms; first frame ${frame.map((x) => x.toFixed(0)).join(" ")} ms; menu ${menu.map((x) => x.toFixed(0)).join(" ")} ms`);
  const f = median(fetchOnly), g = median(frame), m = median(menu);
  row(`web: navigation to the first frame, 20 Mbit/s, against fetching the same files (${RUNS} runs; game ${spread(frame)} ms, fetch ${spread(fetchOnly)} ms)`,
      g / f, "x", "at most 1.5 x", g / f <= 1.5);
  row(`web: navigation to a returning player's menu, 20 Mbit/s, against fetching the same files (${RUNS} runs; game ${spread(menu)} ms)`,
      m / f, "x", "at most 2 x", m / f <= 2);
  await context.close();
}

// A level's whole frame: pack 1 level 2 at 1080x1920, settled, 120 frames a round, three rounds
// each side (the machine is shared: the median of the rounds' medians is compared).
const FRAMES = 120, ROUNDS = 3;
const parseFrames = (line) => {
  const m = /median ([\d.]+) low ([\d.]+) high ([\d.]+)/.exec(line);
  if (!m) throw new Error("no frame times in: " + line);
  return { median: +m[1], low: +m[2], high: +m[3] };
};
const web = [];
{
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${origin}/test/`);
  await pastConsent(page);
  await command(page, 'goto gameScene {"gameType":"standart","pack":1,"level":2,"completed":0}');
  await until(page, inScene("gameScene", "-"));
  await page.waitForTimeout(3000);
  for (let round = 0; round < ROUNDS; ++round) web.push(parseFrames(await command(page, `frameTimes ${FRAMES}`)));
  await context.close();
}
await browser.close();
server.close();
const desktop = [];
for (let round = 0; round < ROUNDS; ++round)
  desktop.push(await new Promise((resolve, reject) =>
    execFile("xvfb-run", ["-a", "-s", "-screen 0 1200x2000x24", process.env.ZORVEL_LEVEL_FRAMES, "1080x1920", String(FRAMES)],
             { env: { ...process.env, SDL_AUDIODRIVER: "dummy" } },
             (err, stdout, stderr) => (err ? reject(new Error(stderr || err.message)) : resolve(parseFrames(stdout))))));
const rounds = (xs) => xs.map((x) => x.median.toFixed(1)).join("/");
const w = median(web.map((x) => x.median)), d = median(desktop.map((x) => x.median));
console.log(`  level frames: web ${web.map((x) => `${x.median} (${x.low}-${x.high})`).join(", ")}; ` +
            `desktop ${desktop.map((x) => `${x.median} (${x.low}-${x.high})`).join(", ")} ms`);
row(`web: a level's whole frame at 1080x1920 in Chromium against the desktop build in a window (${ROUNDS} rounds of ` +
    `${FRAMES}; medians web ${rounds(web)} ms, desktop ${rounds(desktop)} ms)`, w / d, "x", "at most 2 x", w / d <= 2);

await writeFile(TABLE, rows.join("\n") + "\n");
