// The page around the game: takes the one-game-per-browser lock, fetches the data packs the
// screen needs with a loading bar (and later the files the game asks for), keeps the progress folder in IndexedDB, starts the game and
// maps the browser's own controls (back button, rotation, the first touch for sound) onto it.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  const DATA_DIR = "/zorvel-data";
  const ASSETS_DIR = "/assets";
  let site = { texts: {}, packs: {} };
  window.zorvelState = "loading";

  const text = (key) => site.texts[key] || "";
  function stop(state, key) {
    window.zorvelState = state;
    $("loading").style.display = "none";
    $("canvas").style.display = "none";
    $("message").textContent = text(key);
    $("message").style.display = "flex";
  }

  // The game's rule for the picture bucket, on the canvas's pixels.
  function bucketFor(pw, ph) {
    const w = Math.min(pw, ph), h = Math.max(pw, ph);
    if (w > 780 && h > 1400) return "1536_2048";
    if ((w <= 720 || h <= 1400) && w > 480 && h > 800) return "720_1280";
    return "480_800";
  }

  // The game is portrait: a landscape window gets a portrait screen of its full height.
  function screenSize() {
    const vw = window.innerWidth, vh = window.innerHeight;
    if (vw > vh) return { w: Math.round((vh * 9) / 16), h: vh };
    return { w: vw, h: vh };
  }
  const screen0 = screenSize();
  // A resize or a rotation scales the game's screen to fit, with the game's own bars around it.
  function fitCanvas() {
    const c = $("canvas");
    const s = Math.min(window.innerWidth / screen0.w, window.innerHeight / screen0.h);
    c.style.width = Math.floor(screen0.w * s) + "px";
    c.style.height = Math.floor(screen0.h * s) + "px";
  }
  window.addEventListener("resize", () => setTimeout(fitCanvas, 0));

  // Browsers start sound only after a gesture: every audio context the game makes is resumed at
  // the first touch, click or key, and the gesture itself goes on to the game untouched.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (...args) {
      const c = new NativeAudioContext(...args);
      contexts.push(c);
      return c;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  const resumeSound = () => contexts.forEach((c) => c.state === "suspended" && c.resume());
  for (const t of ["pointerdown", "touchend", "mousedown", "keydown"]) window.addEventListener(t, resumeSound, true);

  // The back button goes to the game's back action (the Escape key) instead of leaving the page.
  function sendKey(key, code, keyCode) {
    for (const type of ["keydown", "keyup"]) {
      const e = new KeyboardEvent(type, { key, code, keyCode, which: keyCode, bubbles: true, cancelable: true });
      window.dispatchEvent(e);
    }
  }
  history.pushState({ zorvel: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ zorvel: true }, "");
    if (window.zorvelState === "running") sendKey("Escape", "Escape", 27);
  });

  let bytesDone = 0, bytesAll = 1;
  function progress() {
    $("fill").style.width = Math.min(100, (100 * bytesDone) / bytesAll).toFixed(1) + "%";
  }
  // What the page fetched goes into the service worker's cache for this build (a page that no
  // worker controls yet, a first visit, would otherwise leave it to be fetched again), so the
  // next start works offline.
  function keepForOffline(url, bytes) {
    if (!window.caches || !site.build) return;
    const type = url.endsWith(".wasm") ? "application/wasm" : url.endsWith(".json") ? "application/json" : "";
    const headers = type ? { "content-type": type } : {};
    caches.open("zorvel-" + site.build)
      .then((c) => c.put(new URL(url, location.href).href, new Response(bytes, { headers })))
      .catch(() => {}); // no room: the next start fetches it again
  }
  async function fetchBytes(url, counted) {
    const bytes = await fetchOnly(url, counted);
    keepForOffline(url, bytes);
    return bytes;
  }
  async function fetchOnly(url, counted) {
    const res = await fetch(url);
    if (!res.ok) throw new Error(url + ": " + res.status);
    if (!counted || !res.body) return new Uint8Array(await res.arrayBuffer());
    const reader = res.body.getReader();
    const parts = [];
    let n = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      n += value.length;
      bytesDone += value.length;
      progress();
    }
    const all = new Uint8Array(n);
    let at = 0;
    for (const p of parts) all.set(p, at), (at += p.length);
    return all;
  }
  async function fetchPack(name, counted) {
    const index = JSON.parse(new TextDecoder().decode(await fetchBytes(name + ".json", false)));
    return { index, data: await fetchBytes(name + ".pack", counted) };
  }
  // A file's place in the in-memory file system: the asset tree, or an absolute path (the text
  // engine's fallback font sits where the desktop has it).
  function writeFile(FS, rel, bytes) {
    const path = rel.startsWith("/") ? rel : ASSETS_DIR + "/" + rel;
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
    FS.writeFile(path, bytes);
  }
  function writePack(FS, pack) {
    for (const f of pack.index.files) writeFile(FS, f.path, pack.data.subarray(f.offset, f.offset + f.size));
  }

  // Progress: the data folder is copied into IndexedDB after every write the game finishes;
  // writes during a copy are joined into one more copy after it. IndexedDB answers later, so the
  // database file is also put into localStorage at once, before the game goes on: a page closed
  // a moment after a find finds it there at its next start. A generation number, kept in both,
  // says which copy is newer.
  const DB_FILE = DATA_DIR + "/zorvel.db", GEN_FILE = DATA_DIR + "/.generation";
  let syncing = false, again = false, generation = 0;
  const idleWaiters = [];
  function toBase64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    const raw = atob(text), bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function keepAtOnce() {
    const FS = Module.FS;
    generation += 1;
    FS.writeFile(GEN_FILE, String(generation));
    try {
      localStorage.setItem("zorvel-db", toBase64(FS.readFile(DB_FILE)));
      localStorage.setItem("zorvel-generation", String(generation));
    } catch (e) {
      // No room or no localStorage: IndexedDB alone keeps it, a moment later.
    }
  }
  // At the start, the newer of the two copies is the one the game opens.
  function takeNewerCopy(FS) {
    let kept = 0;
    try {
      kept = parseInt(new TextDecoder().decode(FS.readFile(GEN_FILE)), 10) || 0;
    } catch (e) {}
    const quick = parseInt(localStorage.getItem("zorvel-generation") || "0", 10);
    const copy = localStorage.getItem("zorvel-db");
    if (quick > kept && copy) {
      FS.writeFile(DB_FILE, fromBase64(copy));
      try {
        FS.unlink(DB_FILE + "-journal");
      } catch (e) {}
    }
    generation = Math.max(kept, quick);
  }
  function persistData() {
    try {
      keepAtOnce();
    } catch (e) {
      console.warn("zorvel: the quick copy of the progress failed:", e);
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        stop("storage-failed", "WebStorageFailed");
        return;
      }
      if (again) {
        again = false;
        persistData();
      } else {
        idleWaiters.splice(0).forEach((f) => f());
      }
    });
  }
  // Resolves once everything written so far is in IndexedDB.
  window.zorvelPersisted = () => new Promise((resolve) => (syncing || again ? idleWaiters.push(resolve) : resolve()));

  function storageWorks() {
    return new Promise((resolve) => {
      try {
        const req = indexedDB.open("zorvel-storage-check");
        req.onsuccess = () => (req.result.close(), resolve(true));
        req.onerror = () => resolve(false);
      } catch (e) {
        resolve(false);
      }
    });
  }

  // The files that come later (the level photographs, their thumbnails, the music): each is
  // fetched the first time the game asks for it and written into the asset tree. The game asks
  // again until it has come: 0 here, 1 coming, 2 unavailable (the fetch failed: offline and
  // never fetched, which the service worker cannot serve). A failed file is tried again at an
  // ask after RETRY_MS, so a screen that keeps asking does not flood the network.
  const RETRY_MS = 3000;
  const later = new Map(); // file -> "coming" | "here" | the time it failed
  // `fetch` false only looks: 0 here (or not one that comes later), 1 not here yet.
  function askForFile(rel, fetch) {
    if (!site.later || !(rel in site.later)) return 0;
    const state = later.get(rel);
    if (state === "here") return 0;
    if (!fetch) return 1;
    if (state === "coming") return 1;
    if (typeof state === "number" && performance.now() - state < RETRY_MS) return 2;
    later.set(rel, "coming");
    fetchBytes("later/" + rel, false).then(
      (bytes) => (writeFile(Module.FS, rel, bytes), later.set(rel, "here")),
      (e) => (console.warn("zorvel: could not fetch", rel, e.message), later.set(rel, performance.now())));
    return 1;
  }

  async function start() {
    site = await (await fetch("site.json")).json();
    $("status").textContent = text("WebLoading");
    if (!(await storageWorks())) return stop("storage-failed", "WebStorageFailed");
    const dpr = window.devicePixelRatio || 1;
    const bucket = "bucket_" + bucketFor(Math.round(screen0.w * dpr), Math.round(screen0.h * dpr));
    bytesAll = (site.packs.core || 0) + (site.packs[bucket] || 0) + site.wasmBytes;
    progress();
    const [wasm, core, pictures] = await Promise.all([
      fetchBytes("zorvel.wasm", true), fetchPack("core", true), fetchPack(bucket, true)]);
    $("loading").style.background = "#2a7fc9";
    const canvas = $("canvas");
    window.Module = {
      canvas,
      wasmBinary: wasm.buffer,
      arguments: ["--data-dir", DATA_DIR, "--resources", ASSETS_DIR, "--platform", "web",
                  // In points: the window asks for the screen's full pixel density (SDL's high-DPI
                  // canvas), which the game then measures in pixels.
                  "--screen", screen0.w + "x" + screen0.h],
      persistData,
      zorvelAsset: askForFile,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      preRun: [() => {
        const FS = Module.FS;
        writePack(FS, core);
        writePack(FS, pictures);
        FS.mkdir(DATA_DIR);
        FS.mount(Module.IDBFS, {}, DATA_DIR);
        Module.addRunDependency("progress");
        FS.syncfs(true, (err) => {
          if (err) return stop("storage-failed", "WebStorageFailed");
          takeNewerCopy(FS);
          Module.removeRunDependency("progress");
        });
      }],
      postRun: [() => {
        $("loading").style.display = "none";
        fitCanvas();
        window.zorvelState = "running";
        if (Module._zorvel_test_command)
          window.zorvelCommand = (line) => {
            const p = Module.ccall("zorvel_test_command", "number", ["string"], [line]);
            const out = Module.UTF8ToString(p);
            Module._free(p);
            return out;
          };
      }],
      onGameEnded: () => (window.zorvelState = "ended"),
      onAbort: () => (window.zorvelState = "crashed"),
    };
    canvas.addEventListener("webglcontextlost", (e) => e.preventDefault());
    const script = document.createElement("script");
    script.src = "zorvel.js";
    script.onerror = () => (window.zorvelState = "crashed");
    document.body.appendChild(script);
  }

  // One game per browser profile: a second tab says so and writes nothing.
  async function begin() {
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
    if (navigator.locks) {
      navigator.locks.request("zorvel-game", { ifAvailable: true }, async (lock) => {
        if (!lock) {
          site = await (await fetch("site.json")).json();
          return stop("refused", "WebOpenElsewhere");
        }
        await start().catch((e) => (console.error(e), stop("crashed", "WebStorageFailed")));
        await new Promise(() => {}); // held while the page lives
      });
    } else {
      start();
    }
  }
  begin();
})();
