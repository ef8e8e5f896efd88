#!/usr/bin/python3
"""Writes the static font faces the interface ships, with their licences, into the resources folder.

Not run by the build: its output is committed. Run it again only to change the faces:

    apt-get install fonts-inter-variable python3-fonttools npm
    outils/polices/generer-polices.py

- Inter at the weights the interface uses (350, 400, 500, 600), instanced from Debian's variable Inter with
  fonttools' instancer, into Rozuriruve_RozuriruveUI.bundle/Fonts.
- Instrument Sans 400, 500, 600 and Instrument Serif Regular, static TTFs taken from the npm registry's font
  packages, into Rozuriruve_RozuriruveReverie.bundle/Polices.

Qt 6.4 cannot choose a value on a variable axis, so each weight is a face of its own. Every sans face is renamed
the same way: family name (ID 1) the bare family, style name (ID 2) the weight's name, no typographic names (16,
17), OS/2 weight class the weight itself, so that the family plus the style name (or the weight) picks exactly one
face whatever the font matcher prefers.
"""

import pathlib
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

RACINE = pathlib.Path(__file__).resolve().parents[2]
KIT = RACINE / "resources" / "Rozuriruve_RozuriruveUI.bundle" / "Fonts"
CIEL = RACINE / "resources" / "Rozuriruve_RozuriruveReverie.bundle" / "Polices"

INTER_VARIABLE = pathlib.Path("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf")
INTER_COPYRIGHT = pathlib.Path("/usr/share/doc/fonts-inter-variable/copyright")

# Weight on the 'wght' axis -> style name. 350 is not one of the usual named weights: "Book" keeps it apart from
# a "Light" (300) that a desktop may have installed.
STYLES = {350: "Book", 400: "Regular", 500: "Medium", 600: "SemiBold"}

PAQUETS_NPM = ["@expo-google-fonts/instrument-sans@0.4.2", "@expo-google-fonts/instrument-serif@0.4.1"]


def nommer(police: TTFont, famille: str, poids: int) -> None:
    style = STYLES[poids]
    noms = police["name"]
    for ident in (16, 17, 21, 22, 25):
        noms.removeNames(nameID=ident)
    complet = famille if style == "Regular" else f"{famille} {style}"
    postscript = famille.replace(" ", "") + "-" + style
    version = noms.getDebugName(5) or "Version 1.0"
    for ident, texte in ((1, famille), (2, style), (3, f"{postscript};{version}"), (4, complet), (6, postscript)):
        noms.setName(texte, ident, 3, 1, 0x409)
        noms.setName(texte, ident, 1, 0, 0)
    os2 = police["OS/2"]
    os2.usWeightClass = poids
    # Regular bit only on the regular face; never bold nor italic.
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | (0b1000000 if poids == 400 else 0)
    police["head"].macStyle = 0


def inter() -> None:
    KIT.mkdir(parents=True, exist_ok=True)
    for poids in STYLES:
        police = instancer.instantiateVariableFont(TTFont(INTER_VARIABLE), {"wght": poids})
        if "STAT" in police:
            del police["STAT"]
        nommer(police, "Inter", poids)
        police.save(KIT / f"Inter-{STYLES[poids]}.ttf")
    # The Open Font License as Debian ships it, indented in its copyright file.
    texte = INTER_COPYRIGHT.read_text(encoding="utf-8")
    bloc = re.search(r"^License: OFL-1\.1\n(.*?)(?=^License: )", texte, re.S | re.M).group(1)
    lignes = ["" if ligne.strip() == "." else ligne[1:] for ligne in bloc.rstrip().splitlines()]
    entete = "Copyright 2016-2022 The Inter Project Authors (https://github.com/rsms/inter)\n\n"
    entete += "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n\n"
    (KIT / "OFL-Inter.txt").write_text(entete + "\n".join(lignes) + "\n", encoding="utf-8")


def instrument() -> None:
    CIEL.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as dossier:
        temp = pathlib.Path(dossier)
        subprocess.run(["npm", "pack", "--silent", *PAQUETS_NPM], cwd=temp, check=True, stdout=subprocess.DEVNULL)
        for archive in temp.glob("*.tgz"):
            subprocess.run(["tar", "xzf", archive.name, "--one-top-level"], cwd=temp, check=True)
        sans = next(temp.glob("*instrument-sans*/package"))
        serif = next(temp.glob("*instrument-serif*/package"))
        for poids, nom in ((400, "400Regular"), (500, "500Medium"), (600, "600SemiBold")):
            police = TTFont(sans / nom / f"InstrumentSans_{nom}.ttf")
            nommer(police, "Instrument Sans", poids)
            police.save(CIEL / f"InstrumentSans-{STYLES[poids]}.ttf")
        # The serif face is used by its own names ("Instrument Serif", "InstrumentSerif-Regular"): copied as is.
        (CIEL / "InstrumentSerif-Regular.ttf").write_bytes((serif / "400Regular" / "InstrumentSerif_400Regular.ttf").read_bytes())
        (CIEL / "OFL-InstrumentSans.txt").write_bytes((sans / "LICENSE_FONT").read_bytes())
        (CIEL / "OFL-InstrumentSerif.txt").write_bytes((serif / "LICENSE_FONT").read_bytes())


def main() -> int:
    if not INTER_VARIABLE.exists():
        print(f"{INTER_VARIABLE} est introuvable : installer le paquet fonts-inter-variable.", file=sys.stderr)
        return 1
    inter()
    instrument()
    return 0


if __name__ == "__main__":
    sys.exit(main())
