#!/usr/bin/env python3
"""Makes the web page's folder of static files from the built game and its asset tree.

The asset tree is cut into data packs the page fetches as it needs them: `core` (fonts, sounds
and music, texts, the database, the loose pictures: the game opens them all at its start), one
per picture bucket (only the one that fits the screen is fetched) and one per pack's level
photographs (fetched in the background once the game shows). A pack is its files end to end (NAME.pack)
with an index of paths, offsets and sizes (NAME.json). The page, the manifest, the icons and the
service worker go beside them; the service worker's cache is named after a digest of every file,
so a new build replaces what an installed page kept.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import sys


def pack_of(rel):
    """The data pack a file of the asset tree goes into."""
    parts = rel.split("/")
    if parts[0] == "spriteSheets" and len(parts) > 2:
        return "bucket_" + parts[1]
    if parts[0] == "images" and len(parts) > 2:
        m = re.fullmatch(r"(pack\d+)(_cut)?", parts[1])
        if m:
            return "photos_" + m.group(1)
    return "core"


def write_packs(assets, out):
    """Writes every data pack; returns {pack: bytes}."""
    files = {}
    for root, _dirs, names in os.walk(assets):
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            files.setdefault(pack_of(rel), []).append(rel)
    sizes = {}
    for pack, rels in sorted(files.items()):
        index, offset = [], 0
        with open(os.path.join(out, pack + ".pack"), "wb") as blob:
            for rel in sorted(rels):
                with open(os.path.join(assets, rel), "rb") as f:
                    data = f.read()
                blob.write(data)
                index.append({"path": rel, "offset": offset, "size": len(data)})
                offset += len(data)
        with open(os.path.join(out, pack + ".json"), "w", encoding="utf-8") as f:
            json.dump({"size": offset, "files": index}, f, separators=(",", ":"))
        sizes[pack] = offset
    return sizes


def page_texts(texts_tsv):
    """The page's own texts (keys starting with Web), in Russian, from the text table."""
    texts = {}
    with open(texts_tsv, encoding="utf-8") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) >= 3 and cols[0].startswith("Web"):
                texts[cols[0]] = cols[2].replace("\\n", "\n")
    return texts


def digest_of(folder):
    h = hashlib.sha256()
    for root, _dirs, names in sorted(os.walk(folder)):
        for name in sorted(names):
            if name == "sw.js":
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
    sizes = write_packs(args.assets, out)
    icons = os.path.join(out, "icons")
    shutil.copytree(os.path.join(args.assets, "icons"), icons)
    for name in os.listdir(args.page):
        if name != "sw.js":
            shutil.copyfile(os.path.join(args.page, name), os.path.join(out, name))
    info = {
        "version": args.version,
        "texts": page_texts(args.texts),
        "packs": sizes,
        "wasmBytes": os.path.getsize(os.path.join(out, "zorvel.wasm")),
        "jsBytes": os.path.getsize(os.path.join(out, "zorvel.js")),
    }
    with open(os.path.join(out, "site.json"), "w", encoding="utf-8") as f:
        json.dump(info, f, ensure_ascii=False, indent=1)
    # The service worker names its cache after everything else it serves.
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        sw = f.read().replace("@BUILD@", digest_of(out))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    for name in ("assets", "page", "texts", "game", "test-game", "out", "test-out", "version"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    make_site(args, args.game, args.out)
    make_site(args, args.test_game, args.test_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
