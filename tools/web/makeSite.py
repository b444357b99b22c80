#!/usr/bin/env python3
"""Makes the web page's folder of static files from the built game and its asset tree.

The asset tree is cut into what the page fetches before the game starts and what comes later.
Before: `core` (fonts, sound effects, texts, the database, the loose pictures: the game opens them
all at its start, and the text engine's fallback font, cut to the scripts the game writes) and the
one picture bucket that fits the screen (one pack per bucket). A pack is its files end to end
(NAME.pack) with an index of paths, offsets and sizes (NAME.json). Later: the level photographs,
their thumbnails, the daily puzzle's theme pictures, the voice and the music tracks stay single
files under `later/`, each fetched the first time the game asks for it (site.json lists them).
The page, the manifest, the icons and the service worker go beside them; the service worker's
cache is named after a digest of every file, so a new build replaces what an installed page kept.
"""
import argparse
import hashlib
import io
import json
import os
import re
import shutil
import sys


LATER = "later"
# The fallback font's scripts: Latin, Cyrillic, punctuation, arrows, mathematical signs, shapes,
# symbols and dingbats (what a text may hold that the game's own fonts lack).
FALLBACK_RANGES = "U+0020-024F,U+0300-036F,U+0400-052F,U+2000-206F,U+20A0-20CF,U+2100-21FF,U+2200-22FF," \
                  "U+2300-23FF,U+2460-24FF,U+2500-27BF,U+2B00-2BFF"


def pack_of(rel):
    """The data pack a file of the asset tree goes into, or LATER for one fetched on its own."""
    parts = rel.split("/")
    if parts[0] == "spriteSheets" and len(parts) > 2:
        return "bucket_" + parts[1]
    if parts[0] == "images" and len(parts) > 2 and re.fullmatch(r"pack\d+(_cut)?", parts[1]):
        return LATER
    if parts[:2] == ["images", "dailyPuzzle"] and parts[-1] != "border.png":
        return LATER
    if parts[0] == "voice":
        return LATER
    if parts[0] == "sounds" and re.fullmatch(r"game_music\d+\.mp3", parts[-1]):
        return LATER
    return "core"


def fallback_font(path):
    """The fallback font cut to FALLBACK_RANGES (the whole font when fontTools is missing)."""
    try:
        from fontTools import subset
    except ImportError:
        print("makeSite: fontTools is missing, the whole fallback font goes into core", file=sys.stderr)
        with open(path, "rb") as f:
            return f.read()
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(path, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=subset.parse_unicodes(FALLBACK_RANGES))
    sub.subset(font)
    buf = io.BytesIO()
    subset.save_font(font, buf, options)
    return buf.getvalue()


def write_packs(assets, out, font):
    """Writes every data pack and the files that come later; returns ({pack: bytes}, {file: bytes})."""
    files = {}
    for root, _dirs, names in os.walk(assets):
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            files.setdefault(pack_of(rel), []).append(rel)
    later = {}
    for rel in files.pop(LATER, []):
        dest = os.path.join(out, LATER, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(os.path.join(assets, rel), dest)
        later[rel] = os.path.getsize(dest)
    # The text engine looks for its fallback font at the same absolute path as on the desktop.
    extra = {"core": {font: fallback_font(font)}} if font else {}
    sizes = {}
    for pack, rels in sorted(files.items()):
        index, offset = [], 0
        with open(os.path.join(out, pack + ".pack"), "wb") as blob:
            named = [(rel, None) for rel in sorted(rels)] + sorted(extra.get(pack, {}).items())
            for rel, data in named:
                if data is None:
                    with open(os.path.join(assets, rel), "rb") as f:
                        data = f.read()
                blob.write(data)
                index.append({"path": rel, "offset": offset, "size": len(data)})
                offset += len(data)
        with open(os.path.join(out, pack + ".json"), "w", encoding="utf-8") as f:
            json.dump({"size": offset, "files": index}, f, separators=(",", ":"))
        sizes[pack] = offset
    return sizes, later


def page_texts(texts_tsv):
    """The page's own texts (keys starting with Web), in Russian, from the text table."""
    texts = {}
    with open(texts_tsv, encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) >= 3 and cols[0].startswith("Web"):
                texts[cols[0]] = cols[2].replace("\\n", "\n")
    return texts


def digest_of(folder, info):
    """A digest of every file the page serves but the service worker and site.json, and of what
    site.json says besides the digest itself."""
    h = hashlib.sha256(json.dumps(info, sort_keys=True).encode())
    for root, _dirs, names in sorted(os.walk(folder)):
        for name in sorted(names):
            if root == folder and name in ("sw.js", "site.json"):
                continue
            path = os.path.join(root, name)
            h.update(os.path.relpath(path, folder).encode())
            with open(path, "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:16]


def make_site(args, game, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    for suffix in (".js", ".wasm"):
        shutil.copyfile(game + suffix, os.path.join(out, "zorvel" + suffix))
    sizes, later = write_packs(args.assets, out, args.fallback_font)
    icons = os.path.join(out, "icons")
    shutil.copytree(os.path.join(args.assets, "icons"), icons)
    for name in os.listdir(args.page):
        if name != "sw.js":
            shutil.copyfile(os.path.join(args.page, name), os.path.join(out, name))
    info = {
        "version": args.version,
        "texts": page_texts(args.texts),
        "packs": sizes,
        "later": later,
        "wasmBytes": os.path.getsize(os.path.join(out, "zorvel.wasm")),
        "jsBytes": os.path.getsize(os.path.join(out, "zorvel.js")),
    }
    # The service worker names its cache after everything else it serves; the page keeps what
    # it fetched itself in the same cache.
    info["build"] = digest_of(out, info)
    with open(os.path.join(out, "site.json"), "w", encoding="utf-8") as f:
        json.dump(info, f, ensure_ascii=False, indent=1)
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        sw = f.read().replace("@BUILD@", info["build"])
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    for name in ("assets", "page", "texts", "game", "test-game", "out", "test-out", "version"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--fallback-font", default="", help="the text engine's fallback font (an absolute path)")
    args = ap.parse_args()
    make_site(args, args.game, args.out)
    make_site(args, args.test_game, args.test_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
