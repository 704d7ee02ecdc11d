#!/usr/bin/env python3
"""Checks of the Android project that need no SDK: the manifest asks for what the game uses and
no more, runs in portrait and names the game's activity; every Java class that native code looks
up by name has an R8 keep rule, so a release build cannot strip what JNI reaches."""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ANDROID_NS = "{http://schemas.android.com/apk/res/android}"


def main(root: Path) -> int:
    failures = []
    manifest = ET.parse(root / "android/app/src/main/AndroidManifest.xml").getroot()
    permissions = {e.get(ANDROID_NS + "name") for e in manifest.iter("uses-permission")}
    wanted = {"android.permission." + p for p in ("INTERNET", "ACCESS_NETWORK_STATE", "VIBRATE")}
    if permissions != wanted:
        failures.append(f"manifest permissions {sorted(permissions)}, expected {sorted(wanted)}")
    activities = list(manifest.iter("activity"))
    names = [a.get(ANDROID_NS + "name") for a in activities]
    if names != ["com.twinsight.engine.GameActivity"]:
        failures.append(f"manifest activities {names}")
    for a in activities:
        if a.get(ANDROID_NS + "screenOrientation") != "portrait":
            failures.append("the activity does not start in portrait")
        # SDL's activity keeps the game in static state: a second instance breaks it.
        if a.get(ANDROID_NS + "launchMode") != "singleInstance":
            failures.append("the activity is not singleInstance, as SDL's activity needs")
    application = manifest.find("application")
    icon = application.get(ANDROID_NS + "icon") if application is not None else None
    if icon != "@mipmap/ic_launcher":
        failures.append(f"the launcher icon is {icon}, expected @mipmap/ic_launcher")
    for density in ("mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"):
        png = root / f"android/app/src/main/res/mipmap-{density}/ic_launcher.png"
        if not png.is_file() or png.read_bytes()[:8] != b"\x89PNG\r\n\x1a\n":
            failures.append(f"no launcher icon at {png.relative_to(root)}")
    gradle = (root / "android/app/build.gradle").read_text()
    for jni_file in re.findall(r"app/jni/\w+\.\w+|jni/\w+\.\w+", gradle):
        if not (root / "android/app" / jni_file.removeprefix("app/")).exists():
            failures.append(f"app/build.gradle names {jni_file}, which does not exist")
    if "ANDROID_SUPPORT_FLEXIBLE_PAGE_SIZES=ON" not in gradle:
        failures.append("app/build.gradle does not ask the NDK for 16 KB page alignment")

    rules = (root / "android/app/proguard-rules.pro").read_text()
    kept = set(re.findall(r"^-keep\S*\s+class\s+([\w.$]+)", rules, re.M))
    looked_up = set()
    for folder in ("platform", "state", "services", "level_play", "screens", "app"):
        for source in [*(root / folder).rglob("*.cpp"), *(root / folder).rglob("*.h")]:
            text = source.read_text(errors="replace")
            looked_up.update(re.findall(r'"((?:com|org)\.[\w.]+\.[A-Z]\w*)"', text))
    for name in sorted(looked_up):
        if name not in kept and not any(k.endswith(".**") and name.startswith(k[:-2]) for k in kept):
            failures.append(f"{name} is looked up from native code but has no keep rule")
    if not looked_up:
        failures.append("found no Java class looked up from native code: the check reads nothing")

    for f in failures:
        print("FAIL:", f)
    print(f"checked {len(looked_up)} classes looked up by name, {len(kept)} keep rules")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
