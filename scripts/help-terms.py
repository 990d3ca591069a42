#!/usr/bin/env python3
"""Carries changed interface texts into the help pages.

Usage: scripts/help-terms.py REV
Compares every language file under src/resources/lang with its state at git revision REV; where a
text changed, every bold term of that language's help pages (src/resources/help/<code>/ or, for
en, the English pages) that names the old text is rewritten to the new one. Prints each change.
The help page test checks that every bold term is a current interface text; run it afterwards.
"""
import html
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LANG = ROOT / "src/resources/lang"
HELP = ROOT / "src/resources/help"


def shown(text):
    """A language file's text as the window shows it: "&" marks the accelerator, "&&" is an "&"."""
    return text.replace("&&", "\x01").replace("&", "").replace("\x01", "&")


def forms(text):
    """The text and the shorter forms a page may name it by (without a trailing "..." or ":")."""
    text = " ".join(text.split())
    out = [text]
    for tail in ("...", ":"):
        if text.endswith(tail):
            out.append(text[: -len(tail)].rstrip())
    return out


def entries(content):
    values, section = {}, None
    for line in content.splitlines():
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and section:
            key, value = line.split("=", 1)
            values[(section, key)] = shown(value)
    return values


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rev = sys.argv[1]
    for lng in sorted(LANG.glob("*.lng")):
        code = lng.stem
        try:
            old = subprocess.run(["git", "show", f"{rev}:{lng.relative_to(ROOT)}"], cwd=ROOT, check=True,
                                 capture_output=True, text=True).stdout
        except subprocess.CalledProcessError:
            continue
        before, after = entries(old), entries(lng.read_text(encoding="utf-8"))
        renames = {}
        for key, value in before.items():
            if key in after and after[key] != value:
                for was, now in zip(forms(value), forms(after[key])):
                    renames.setdefault(was, now)
        folder = HELP if code == "en" else HELP / code
        if not renames or not folder.is_dir():
            continue
        for page in sorted(folder.glob("*.html")):
            text = page.read_text(encoding="utf-8")

            def swap(match):
                term = " ".join(html.unescape(match.group(1)).split())
                if term not in renames:
                    return match.group(0)
                print(f"{page.relative_to(ROOT)}: {term} -> {renames[term]}")
                return "<b>" + html.escape(renames[term], quote=False) + "</b>"

            changed = re.sub(r"<b>(.*?)</b>", swap, text, flags=re.S)
            if changed != text:
                page.write_text(changed, encoding="utf-8")


if __name__ == "__main__":
    main()
