#!/usr/bin/python3
"""Makes the fonts the game ships in content/fonts: a Latin font and a Chinese one, each cut down
to the characters the game can show (every text of the localization table, the scenes and the
templates, plus printable ASCII for numbers and messages built in code), with their licences.

usage: subset_fonts.py CONTENT_FOLDER [LATIN_TTF CHINESE_TTF]
Needs fontTools (Debian: python3-fonttools)."""
import json
import pathlib
import shutil
import sys

from fontTools import subset

LATIN = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
CHINESE = pathlib.Path("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf")
LICENCES = {
    "DejaVuSans.ttf": pathlib.Path("/usr/share/doc/fonts-dejavu-core/copyright"),
    "DroidSansFallback.ttf": pathlib.Path("/usr/share/doc/fonts-droid-fallback/copyright"),
}
APACHE = pathlib.Path("/usr/share/common-licenses/Apache-2.0")


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def label_texts(value):
    if isinstance(value, dict):
        for k, v in value.items():
            if k == "text" and isinstance(v, str):
                yield v
            else:
                yield from label_texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from label_texts(v)


def shown_characters(content):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    table = json.loads((content / "localization.json").read_text(encoding="utf-8"))
    for s in strings(table.get("terms", {})):
        chars.update(s)
    for folder in ("scenes", "resources"):
        for f in sorted((content / folder).glob("*.json")):
            for s in label_texts(json.loads(f.read_text(encoding="utf-8"))):
                chars.update(s)
    return sorted(c for c in chars if c not in "\n\r\t")


def cut(source, target, chars):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    font = subset.load_font(str(source), options)
    s = subset.Subsetter(options)
    s.populate(unicodes=[ord(c) for c in chars])
    s.subset(font)
    subset.save_font(font, str(target), options)


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__, file=sys.stderr)
        return 2
    content = pathlib.Path(argv[1])
    latin, chinese = (pathlib.Path(argv[2]), pathlib.Path(argv[3])) if len(argv) == 4 else (LATIN, CHINESE)
    chars = shown_characters(content)
    out = content / "fonts"
    out.mkdir(exist_ok=True)
    cut(latin, out / "DejaVuSans.ttf", chars)
    # Spaces and punctuation next to Chinese text are drawn with the Chinese font too.
    cut(chinese, out / "DroidSansFallback.ttf", chars)
    for name, licence in LICENCES.items():
        target = out / (pathlib.Path(name).stem + ".LICENSE.txt")
        shutil.copyfile(licence, target)
        if "Apache" in licence.read_text(encoding="utf-8"):
            with open(target, "a", encoding="utf-8") as f:
                f.write("\n\n" + APACHE.read_text(encoding="utf-8"))
    print(f"{out}: {len(chars)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
