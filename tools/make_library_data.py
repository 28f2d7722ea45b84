#!/usr/bin/env python3
"""Writes Lib/Layer_Lib and Lib/Wall_Lib from the design values in this file.

Every material carries the table it comes from; SOURCES.txt is written from the same list, and
each wall entry's U value is worked out here from its layers (Rsi 0.13, Rse 0.04 m2K/W).
Run from the repository root: python3 tools/make_library_data.py
"""
import os

DIN = "DIN 4108-4:2020-11, Table 1"
ISO = "EN ISO 10456:2007, Table 3"
ISO6946 = "EN ISO 6946:2017, Table 8 (unventilated air layer, R; lambda = d/R)"

# (file, pattern code, [(cond, dens, cap, umin, umax, name, source)])
MATERIALS = [
    ("Mat1.dat", 14, [
        ("0.87", "1800", "1000", "15", "35", "Lime plaster", DIN + ", lime and lime-cement mortar (lambda for plaster layers, 1800 kg/m3)"),
        ("1.0", "1800", "1000", "15", "35", "Lime cement mortar", DIN + ", lime-cement mortar 1800 kg/m3"),
        ("1.6", "2000", "1000", "15", "35", "Cement mortar", DIN + ", cement mortar 2000 kg/m3"),
        ("0.70", "1400", "1000", "10", "10", "Lime gypsum plaster", DIN + ", lime-gypsum and gypsum mortar 1400 kg/m3"),
        ("0.51", "1200", "1000", "10", "10", "Gypsum plaster without aggregate", DIN + ", gypsum plaster 1200 kg/m3"),
        ("1.4", "2000", "1000", "15", "35", "Cement screed", DIN + ", cement screed 2000 kg/m3"),
        ("1.2", "2100", "1000", "15", "35", "Calcium sulphate screed", DIN + ", calcium sulphate screed 2100 kg/m3"),
        ("0.90", "2300", "1000", "50000", "50000", "Mastic asphalt screed", DIN + ", mastic asphalt 2300 kg/m3"),
    ]),
    ("Mat2.dat", 12, [
        ("1.35", "2000", "1000", "60", "100", "Concrete medium density 2000", ISO + ", concrete medium density 2000 kg/m3"),
        ("1.65", "2200", "1000", "70", "120", "Concrete medium density 2200", ISO + ", concrete medium density 2200 kg/m3"),
        ("2.00", "2400", "1000", "80", "130", "Concrete high density 2400", ISO + ", concrete high density 2400 kg/m3"),
        ("2.3", "2300", "1000", "80", "130", "Reinforced concrete 1% steel", ISO + ", reinforced concrete with 1 % steel"),
        ("2.5", "2400", "1000", "80", "130", "Reinforced concrete 2% steel", ISO + ", reinforced concrete with 2 % steel"),
    ]),
    ("Mat3.dat", 31, [
        ("0.13", "500", "1600", "70", "200", "Plywood 500", ISO + ", plywood 500 kg/m3"),
        ("0.14", "600", "1700", "15", "50", "Particle board 600", ISO + ", particle board 600 kg/m3"),
        ("0.13", "650", "1700", "30", "50", "Oriented strand board OSB", ISO + ", OSB 650 kg/m3"),
        ("0.23", "1200", "1500", "30", "50", "Cement-bonded particle board", ISO + ", cement-bonded particleboard 1200 kg/m3"),
        ("0.25", "900", "1000", "4", "10", "Gypsum plasterboard", ISO + ", gypsum plasterboard 900 kg/m3"),
        ("0.07", "250", "1700", "2", "5", "Soft fibreboard 250", ISO + ", fibreboard 250 kg/m3"),
    ]),
    ("Mat4.dat", 18, [
        ("0.81", "1800", "1000", "5", "10", "Solid clay brick 1800", DIN + ", clay masonry solid bricks 1800 kg/m3"),
        ("0.96", "2000", "1000", "50", "100", "Clinker brick 2000", DIN + ", clinker solid bricks 2000 kg/m3"),
        ("0.50", "1200", "1000", "5", "10", "Vertically perforated clay brick 1200", DIN + ", vertically perforated clay bricks 1200 kg/m3"),
        ("0.99", "1800", "1000", "15", "25", "Sand-lime brick 1800", DIN + ", sand-lime masonry 1800 kg/m3"),
        ("1.1", "2000", "1000", "15", "25", "Sand-lime brick 2000", DIN + ", sand-lime masonry 2000 kg/m3"),
    ]),
    ("Mat5.dat", 26, [
        ("0.035", "30", "1030", "1", "1", "Mineral wool WLS 035", DIN + ", mineral wool, design lambda of class 035"),
        ("0.040", "20", "1030", "1", "1", "Mineral wool WLS 040", DIN + ", mineral wool, design lambda of class 040"),
        ("0.035", "20", "1450", "60", "60", "Expanded polystyrene EPS 035", DIN + " and " + ISO + ", EPS (c, mu)"),
        ("0.035", "35", "1450", "150", "150", "Extruded polystyrene XPS 035", DIN + " and " + ISO + ", XPS (c, mu)"),
        ("0.025", "30", "1400", "60", "60", "Polyurethane rigid foam PUR 025", DIN + " and " + ISO + ", PUR (c, mu)"),
        ("0.045", "120", "1000", "50000", "50000", "Cellular glass 045", DIN + " and " + ISO + ", cellular glass (c, mu)"),
        ("0.040", "160", "2100", "5", "5", "Wood fibre insulation board 040", DIN + " and " + ISO + ", wood fibre (c, mu)"),
    ]),
    ("Mat6.dat", 34, [
        ("0.12", "450", "1600", "20", "50", "Softwood 450", ISO + ", timber 450 kg/m3"),
        ("0.13", "500", "1600", "20", "50", "Softwood 500", ISO + ", timber 500 kg/m3"),
        ("0.18", "700", "1600", "50", "200", "Hardwood 700", ISO + ", timber 700 kg/m3"),
    ]),
    ("Mat7.dat", 37, [
        ("0.23", "1100", "1000", "50000", "50000", "Bitumen membrane", ISO + ", bitumen membrane"),
        ("0.50", "980", "1800", "100000", "100000", "Polyethylene high density", ISO + ", high-density polyethylene"),
        ("0.17", "1390", "900", "50000", "50000", "PVC membrane", ISO + ", PVC"),
        ("0.25", "1150", "1000", "6000", "6000", "EPDM rubber", ISO + ", EPDM rubber"),
        ("0.17", "1200", "1400", "800", "1000", "Linoleum", ISO + ", linoleum"),
    ]),
    ("Mat8.dat", 10, [
        ("1.3", "2300", "840", "10000", "10000", "Ceramic tiles", ISO + ", ceramic (mu infinite, written 10000)"),
        ("1.0", "2500", "750", "100000", "100000", "Soda lime glass", ISO + ", glass (mu infinite, written 100000)"),
        ("50", "7800", "450", "100000", "100000", "Steel", ISO + ", steel (mu infinite, written 100000)"),
        ("160", "2800", "880", "100000", "100000", "Aluminium alloy", ISO + ", aluminium alloys (mu infinite, written 100000)"),
        ("2.0", "1950", "1045", "50", "50", "Sand and gravel", "EN ISO 13370:2017, Table 7, sand or gravel"),
        ("1.5", "1500", "2085", "50", "50", "Clay or silt", "EN ISO 13370:2017, Table 7, clay or silt"),
    ]),
]

# Unventilated air layers: thickness mm -> R (m2K/W) by direction of heat flow.
AIR_R = {
    "up": {10: 0.15, 15: 0.16, 25: 0.16, 50: 0.16, 100: 0.16},
    "down": {10: 0.15, 15: 0.17, 25: 0.19, 50: 0.21, 100: 0.22},
    "horizontal": {10: 0.15, 15: 0.17, 25: 0.18, 50: 0.18, 100: 0.18},
}


def air(direction):
    rows = []
    for mm, r in AIR_R[direction].items():
        lam = f"{mm / 1000 / r:.4f}"
        rows.append((lam, "1.23", "1008", "1", "1", f"Air layer {mm} mm heat flow {direction}",
                     f"{ISO6946}, {mm} mm, heat flow {direction}, R = {r}"))
    return rows


MATERIALS.append(("Mat9.dat", 0, air("up") + air("down")))
MATERIALS.append(("Mat10.dat", 0, air("horizontal")))

MAT = {}
for f, pattern, rows in MATERIALS:
    for r in rows:
        MAT[r[5]] = (r, pattern)

COLORS = {14: 14737632, 12: 12632256, 31: 11393254, 18: 8421631, 26: 10092543, 34: 7059389,
          37: 4210752, 10: 16777215, 0: 16777215}

RSI, RSE = 0.13, 0.04

# (file, [(entry name, [(material, d m, divisions)] from inside to outside)])
WALLS = [
    ("External.dat", [
        ("Solid brick 36.5 plastered", [("Lime plaster", 0.015, 2), ("Solid clay brick 1800", 0.365, 8), ("Lime cement mortar", 0.02, 2)]),
        ("Perforated brick 36.5 plastered", [("Gypsum plaster without aggregate", 0.015, 2), ("Vertically perforated clay brick 1200", 0.365, 8), ("Lime cement mortar", 0.02, 2)]),
        ("Sand-lime 17.5 with EPS 160 ETICS", [("Gypsum plaster without aggregate", 0.01, 2), ("Sand-lime brick 1800", 0.175, 5), ("Expanded polystyrene EPS 035", 0.16, 6), ("Lime cement mortar", 0.01, 2)]),
        ("Concrete 20 with mineral wool 140 ETICS", [("Lime plaster", 0.01, 2), ("Reinforced concrete 2% steel", 0.2, 5), ("Mineral wool WLS 035", 0.14, 6), ("Lime cement mortar", 0.01, 2)]),
        ("Timber frame 160 with wood fibre 60", [("Gypsum plasterboard", 0.0125, 2), ("Oriented strand board OSB", 0.015, 2), ("Mineral wool WLS 035", 0.16, 6), ("Wood fibre insulation board 040", 0.06, 3), ("Lime cement mortar", 0.01, 2)]),
        ("Double leaf masonry with 25 mm air layer", [("Lime plaster", 0.015, 2), ("Sand-lime brick 1800", 0.175, 5), ("Mineral wool WLS 040", 0.08, 4), ("Air layer 25 mm heat flow horizontal", 0.025, 2), ("Clinker brick 2000", 0.115, 3)]),
    ]),
    ("Roof.dat", [
        ("Pitched roof rafters with mineral wool 200", [("Gypsum plasterboard", 0.0125, 2), ("Mineral wool WLS 035", 0.2, 6), ("Soft fibreboard 250", 0.022, 2)]),
        ("Flat roof concrete with EPS 200", [("Lime plaster", 0.01, 2), ("Reinforced concrete 2% steel", 0.2, 5), ("Bitumen membrane", 0.004, 1), ("Expanded polystyrene EPS 035", 0.2, 6), ("Bitumen membrane", 0.01, 1)]),
        ("Flat roof timber with PUR 140", [("Gypsum plasterboard", 0.0125, 2), ("Plywood 500", 0.022, 2), ("Polyurethane rigid foam PUR 025", 0.14, 5), ("EPDM rubber", 0.0015, 1)]),
    ]),
    ("Ground.dat", [
        ("Slab on ground with XPS 120 below", [("Ceramic tiles", 0.01, 1), ("Cement screed", 0.05, 2), ("Polyethylene high density", 0.0002, 1), ("Reinforced concrete 2% steel", 0.2, 5), ("Extruded polystyrene XPS 035", 0.12, 5)]),
        ("Basement wall concrete with XPS 100", [("Lime plaster", 0.01, 2), ("Reinforced concrete 2% steel", 0.25, 6), ("Bitumen membrane", 0.004, 1), ("Extruded polystyrene XPS 035", 0.1, 4)]),
        ("Floor slab with EPS 60 below screed", [("Linoleum", 0.0025, 1), ("Calcium sulphate screed", 0.05, 2), ("Expanded polystyrene EPS 035", 0.06, 3), ("Reinforced concrete 2% steel", 0.18, 5)]),
    ]),
    ("Internal.dat", [
        ("Inner wall sand-lime 11.5 plastered", [("Gypsum plaster without aggregate", 0.01, 2), ("Sand-lime brick 1800", 0.115, 4), ("Gypsum plaster without aggregate", 0.01, 2)]),
        ("Inner wall plasterboard stud 75 with mineral wool", [("Gypsum plasterboard", 0.0125, 2), ("Mineral wool WLS 040", 0.075, 3), ("Gypsum plasterboard", 0.0125, 2)]),
        ("Intermediate floor concrete 18 with floating screed", [("Ceramic tiles", 0.01, 1), ("Cement screed", 0.045, 2), ("Mineral wool WLS 040", 0.03, 2), ("Reinforced concrete 2% steel", 0.18, 5), ("Gypsum plaster without aggregate", 0.01, 2)]),
    ]),
    ("Misc.dat", [
        ("Timber floor on joists with 50 mm air layer", [("Softwood 500", 0.024, 2), ("Air layer 50 mm heat flow down", 0.05, 2), ("Oriented strand board OSB", 0.022, 2)]),
        ("Glass block partition", [("Soda lime glass", 0.08, 3)]),
    ]),
]


def write(path, lines):
    with open(path, "w", encoding="cp1252", newline="") as f:
        f.write("".join(l + "\r\n" for l in lines))


def main():
    os.makedirs("Lib/Layer_Lib", exist_ok=True)
    os.makedirs("Lib/Wall_Lib", exist_ok=True)
    header = ["*" * 114, "COND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL", "*" * 114]
    src = ["Sources of the material library (one line per material: file | name | source).",
           "Values are design values for the stated density; mu given as dry-cup / wet-cup",
           "(lower and upper). Written by tools/make_library_data.py.", ""]
    for f, _, rows in MATERIALS:
        write(f"Lib/Layer_Lib/{f}", header + ["\t".join(r[:6]) for r in rows])
        src += [f"{f} | {r[5]} | {r[6]}" for r in rows]
    write("Lib/Layer_Lib/UserMat.dat", header)
    write("Lib/Layer_Lib/SOURCES.txt", src)

    for f, entries in WALLS:
        lines = ["// The program writes this file without these comment lines when the library",
                 "// is saved. Layers from the material library (Lib/Layer_Lib/SOURCES.txt),",
                 f"// first layer inside; U = 1 / (Rsi + sum d/lambda + Rse), Rsi {RSI}, Rse {RSE}."]
        for name, layers in entries:
            r = RSI + RSE + sum(d / float(MAT[m][0][0]) for m, d, _ in layers)
            lines += ["", f"// {name}: " + ", ".join(f"{m} {d * 1000:g} mm" for m, d, _ in layers),
                      f"// U = {1 / r:.3f} W/m2K",
                      "BEGIN OBJ_WALL_CONSTRUCT", f"  NAME  = {name}",
                      "  BEGIN OBJ_WALL", f"    NAME = {name}", "    AREA = 10",
                      "      // Par:   Name, d, Density, Conductivity, Capacity, umin, umax, color, pattern, ndx, TLay, ColExtFile_H, ColExtFile_C, Tset_H, Tset_C, Gain_H, Gain_C, PCM_L, PCM_dT, PCM_Tm "]
            for m, d, ndx in layers:
                row, pattern = MAT[m]
                fields = [m, f"{d:g}", row[1], row[0], row[2], row[3], row[4], str(COLORS[pattern]),
                          str(pattern), str(ndx), "0", "0", "0", "0", "0", "0", "0", "100", "4.0", "20.0"]
                lines.append("    LAYER = " + ",   ".join(fields))
            lines += ["  END OBJ_WALL", "END OBJ_WALL_CONSTRUCT"]
        lines.append(" ")
        write(f"Lib/Wall_Lib/{f}", lines)


if __name__ == "__main__":
    main()
