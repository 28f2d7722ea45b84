#!/usr/bin/env python3
"""Writes the eight project templates of the start window (Templates/template1.kvd to 8).

    python3 tools/make_templates.py BUILD/kv_resave TEMPLATES_FOLDER

Every template starts from what the program itself writes: the project of "New" and the default
block of each element kind (kv_resave --new, kv_resave --defaults). Values are set key by key,
constructions are taken from the shipped wall library (Lib/Wall_Lib), and the result is opened and
saved once by the program (kv_resave, with the refresh of an open and of RUN), so the file is in
the writer's own form with the values the program derives, and opening, running and saving it
again changes no byte. A template that opens with a reader message stops the script.

All geometry, set points and loads are chosen here for teaching examples; the sources of the
values are named where they are set (DIN 4108-2 for the standard gains and the summer check, DIN
EN ISO 13370 for the ground, typical values of the shipped libraries for the constructions).
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# ------------------------------------------------------------------------------------------------
# Blocks as lists of lines


def run(resave, *args):
    return subprocess.run([resave, *args], check=True, capture_output=True,
                          text=True, encoding="cp1252").stdout


def split_defaults(text):
    blocks, current = {}, None
    for line in text.splitlines():
        m = re.match(r"//// folder type (\d+)", line)
        if m:
            current = int(m.group(1))
            blocks[current] = []
        elif current is not None:
            blocks[current].append(line.rstrip())
    return blocks


def key_of(line):
    if "=" not in line:
        return None
    return line.split("=", 1)[0].strip()


def setk(lines, key, value, nth=0, start=0, stop=None):
    """Sets the value of the nth line with `key` between `start` and `stop`."""
    stop = len(lines) if stop is None else stop
    seen = 0
    for i in range(start, stop):
        if key_of(lines[i]) == key:
            if seen == nth:
                head = lines[i].split("=", 1)[0]
                lines[i] = f"{head}= {value}"
                return
            seen += 1
    raise KeyError(f"{key} not found")


def setkeys(lines, values, start=0, stop=None):
    for key, value in values.items():
        setk(lines, key, value, 0, start, stop)


def indent(lines, depth):
    pad = "  " * depth
    return [pad + line if line else pad for line in lines]


def find(lines, text, start=0):
    for i in range(start, len(lines)):
        if lines[i].strip() == text:
            return i
    raise ValueError(text)


# ------------------------------------------------------------------------------------------------
# The wall library


def read_wall_library():
    walls = {}
    folder = os.path.join(ROOT, "Lib", "Wall_Lib")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="cp1252") as f:
            current = None
            for line in f:
                line = line.rstrip("\r\n")
                s = line.strip()
                if s.startswith("NAME") and current is None and "=" in s:
                    current = s.split("=", 1)[1].strip()
                    walls[current] = []
                elif s.startswith("LAYER") and current is not None:
                    walls[current].append(s.split("=", 1)[1].strip())
                elif s == "END OBJ_WALL_CONSTRUCT":
                    current = None
    return walls


WALLS = read_wall_library()


def wall_section(name, area, construction, layers=None):
    rows = layers if layers is not None else WALLS[construction]
    out = ["BEGIN OBJ_WALL", f"  NAME = {name}", f"  AREA = {area}",
           "    // Par:   Name, d, Density, Conductivity, Capacity, umin, umax, color, pattern, "
           "ndx, TLay, ColExtFile_H, ColExtFile_C, Tset_H, Tset_C, Gain_H, Gain_C, PCM_L, "
           "PCM_dT, PCM_Tm "]
    out += [f"  LAYER = {row}" for row in rows]
    out.append("END OBJ_WALL")
    return out


def replace_wall(block, section):
    """Puts `section` (unindented) in place of the block's first OBJ_WALL section."""
    b = next(i for i, l in enumerate(block) if l.strip() == "BEGIN OBJ_WALL")
    e = next(i for i, l in enumerate(block) if l.strip() == "END OBJ_WALL")
    pad = block[b][: len(block[b]) - len(block[b].lstrip())]
    block[b:e + 1] = [pad + l for l in section]
    return block


# ------------------------------------------------------------------------------------------------
# Element blocks


# The items of the editors' orientation and slope lists that stand for an azimuth and a slope, as
# the editors store them with their degrees: a horizontal face is "Horizontal" (azimuth 0), the
# eight compass points and 30, 45, 60 and 90 degrees have items of their own, anything else is
# "Other ...".
def direction(orient, slope):
    if slope == 0:
        return {"ORIENT": 0, "DEG_ORIENT": 0, "SLOPE": 3, "DEG_SLOPE": 0}
    points = [0, 45, 90, 135, 180, 225, 270, 315]
    slopes = [30, 45, 60, 90]
    return {"ORIENT": points.index(orient) + 1 if orient in points else 9, "DEG_ORIENT": orient,
            "SLOPE": slopes.index(slope) if slope in slopes else 4, "DEG_SLOPE": slope}


class Kit:
    def __init__(self, resave):
        self.defaults = split_defaults(run(resave, "--defaults"))
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "new.kvd")
            run(resave, "--new", path)
            with open(path, encoding="cp1252") as f:
                self.new = [l.rstrip("\r\n").rstrip() for l in f]

    def block(self, folder_type):
        return list(self.defaults[folder_type])

    # An external wall or roof with its windows. Slope 90 is a wall; the sky view factor is the
    # geometric (1 + cos slope) / 2.
    # The cross-section of a roof is drawn lying, the outside on top (drawing mode 1); a wall's
    # stands upright.
    def opaque(self, name, orient, slope, h, l, construction, windows=(), absorptance=0.5):
        import math
        b = self.block(100)
        fsky = round((1 + math.cos(math.radians(slope))) / 2, 2)
        setkeys(b, {"NAME": name, **direction(orient, slope), "FSKY": fsky,
                    "H": h, "L": l, "AE": absorptance, "HSI": "2.5", "HSE": "20.0",
                    "ROTLAY": 1 if slope < 90 else 0})
        replace_wall(b, wall_section(name, f"{l}*{h}", construction))
        end = len(b) - 1
        while not b[end].strip().startswith("END OPAK_ELEMENT"):
            end -= 1
        for w in windows:
            b[end:end] = indent(w, 1)
            end += len(w)
        return b

    # A window of the default double low-e glazing with argon, frame share 30 %.
    def window(self, name, orient, slope, w, h, shading=None, frame=30.0):
        import math
        b = self.block(200)
        fsky = round((1 + math.cos(math.radians(slope))) / 2, 2)
        setkeys(b, {"NAME": name, **direction(orient, slope), "FSKY": fsky,
                    "AREA": f"{w}*{h}", "H": h, "L": w, "UFRM": "1.3", "FFRM": frame})
        if shading:
            setkeys(b, shading)
        return b

    # A ground element. Kinds 7 to 11 follow DIN EN ISO 13370 with the ground's properties
    # (clay or silt: 1.5 W/mK, 1500 kg/m3 x 1333 J/kgK gives the standard's 2.0 MJ/m3K) and the
    # climate's annual mean of 8.6 C with an amplitude of 9.5 K, coldest in January. The plates
    # (kinds 7 to 10) are floors of their zone (position 1), the basement wall (11) a wall (0).
    def ground(self, name, kind, area, construction, perimeter, depth=0.0, wall=0.3):
        b = self.block(106)
        setkeys(b, {"NAME": name, "BTNAME": name, "BOUND": kind, "HSI": "2.5", "HSE": "25.0",
                    "ROTLAY": 1 if 7 <= kind <= 10 else 0,
                    "TBOUND": "8.6", "TAMPL": "9.5", "TPHASE": "0", "DGROUND": depth,
                    "KGROUND": "1.5", "RGROUND": "1500.0", "CGROUND": "1333.0",
                    "TZMEAN": "20.0", "WWALL": wall, "P_PERI": perimeter})
        replace_wall(b, wall_section(name, area, construction))
        return b

    # An element with both faces in the zone: walls and floors towards rooms of the same use are
    # entered with half their area, their middle plane being adiabatic by symmetry. A floor lies
    # with its first layer (the floor covering) on top (position 1).
    def inner(self, name, area, construction, layers=None, floor=False):
        b = self.block(107)
        setkeys(b, {"NAME": name, "ROTLAY": 1 if floor else 0})
        replace_wall(b, wall_section(name, area, construction, layers))
        return b

    # An element between two zones, with optional air flows through open doors [kg/h]. A floor
    # between storeys has the lower storey as zone 1: it is that zone's ceiling (position 2).
    def adjacent(self, name, zone1, zone2, area, construction, slope=90, flow=None):
        b = self.block(600)
        values = {"NAME": name, "ZONE1": zone1[0], "ZONE2": zone2[0], "IDZ_1": zone1[1],
                  "IDZ_2": zone2[1], "NAMEZ1": zone1[2], "NAMEZ2": zone2[2]}
        if slope != 90:
            values["SLOPE"] = 0
            values["ROTLAY"] = 2
        if flow:
            # Coupling choice 1: constant flows both ways.
            values.update({"CHOICE": 1, "MFLOW12": flow, "MFLOW21": flow})
        setkeys(b, values)
        replace_wall(b, wall_section(name, area, construction))
        return b


# ------------------------------------------------------------------------------------------------
# Project, variant and zone


def gains_lines(kit_zone, kind, conv=0.0, rad=0.0, schedule=()):
    z = kit_zone
    b = find(z, "BEGIN NODE_IGain")
    e = find(z, "END NODE_IGain", b)
    setk(z, "CHOICE", kind, 0, b, e)
    setk(z, "IGAIN", conv, 0, b, e)
    setk(z, "IGAIN", rad, 1, b, e)
    pad = z[b][: len(z[b]) - len(z[b].lstrip())] + "  "
    z[e:e] = [f"{pad}TT = {line}" for line in schedule]


# The DIN 4108-2 summer check of a residential zone: standard gains, the standard's air change with
# the increased nightly air change (2 1/h from 23 to 6 h), the occasional increased daytime air
# change (3 1/h) and heating at 20 C, no cooling.
DIN_AIR_LINES = [
    "1,   24,   1,   7,   1,   53,   0.50,   basic air change",
    "1,   6,   1,   7,   1,   53,   1.50,   *  increased nightly air change",
    "7,   23,   1,   7,   1,   53,   2.50,   +  occasional increased daytime air change",
    "24,   24,   1,   7,   1,   53,   1.50,   *  increased nightly air change",
]


def number(expression):
    return f"{eval(expression, {'__builtins__': {}}):.2f}"


# The comfort limits of DIN EN 15251 that the zone window gives a room type when the user picks it,
# lower and upper limits of categories I, II and III in the heating and in the cooling period, in
# degrees C. A zone holds the limits of the room type it names: the evaluation shows what it holds.
ROOM_TYPE_LIMITS = {
    1: {"Tlow_HP": (21.0, 20.0, 18.0), "Tup_HP": (25.0, 25.0, 25.0),
        "Tlow_CP": (23.5, 23.0, 22.0), "Tup_CP": (25.5, 26.0, 27.0)},
}


def room_type_limits(z):
    """Gives the zone block `z` the limits of its room type (TYPE_DIN); without a cooling system
    (RLT_DIN above 0) a room type fixes only the heating period's, a living room all four."""
    values = {key_of(l): l.split("=", 1)[1].strip() for l in z if key_of(l)}
    room_type, cooling = int(values["TYPE_DIN"]), int(values["RLT_DIN"])
    limits = ROOM_TYPE_LIMITS[room_type]
    for column, temperatures in limits.items():
        if column.endswith("_CP") and cooling > 0 and room_type != 1:
            continue
        for category, t in zip(("I", "II", "III"), temperatures):
            setk(z, f"{column}_Cat{category}", f"{t:.1f}")


def zone_block(kit, name, zone_id, volume, floor, heat=20.0, cool=None, din=False, gains=None,
               air_change=0.5, bridges=0.05):
    lines = kit.new
    b = find(lines, "BEGIN NODE_ZONE")
    e = find(lines, "END NODE_ZONE", b)
    z = [l[4:] if l.startswith("    ") else l.strip() for l in lines[b:e + 1]]
    values = {"NAME": name, "ZONE_ID": zone_id, "T_INIT": heat, "VZ": volume, "AN": floor,
              "VZ_data": number(volume), "AN_data": number(floor), "CHK_HL": 1, "TZH": heat,
              "ZONE_TYPE": 1 if din else 0, "EXPND": 1}
    if cool is not None:
        values.update({"CHK_CL": 1, "TZC": cool})
    setkeys(z, values)
    room_type_limits(z)
    # Heating and cooling follow the fixed set points; the schedules stay at their default line.
    ib = find(z, "BEGIN NODE_INFILTRATION")
    ie = find(z, "END NODE_INFILTRATION", ib)
    if din:
        setk(z, "CHOICE", 5, 0, ib, ie)
        setk(z, "CHK_addNA", 1, 0, ib, ie)
        setk(z, "CHK_addN", 1, 0, ib, ie)
        setk(z, "NAME", "Air change after DIN 4108-2", 0, ib, ie)
        first = next(i for i in range(ib, ie) if key_of(z[i]) == "TTair")
        pad = z[first][: len(z[first]) - len(z[first].lstrip())]
        z[first:ie] = [f"{pad}TTair = {line}" for line in DIN_AIR_LINES]
        gains_lines(z, 3)
    else:
        setk(z, "N", air_change, 0, ib, ie)
        setk(z, "NAME", f"Infiltration {air_change} 1/h", 0, ib, ie)
        if gains:
            gains_lines(z, 1, schedule=gains)
        else:
            # Dwellings: 5 W/m2 of floor area all year (DIN V 4108-6), half convective.
            half = f"{2.5 * float(number(floor)):.1f}"
            gains_lines(z, 0, half, half)
    # Thermal bridges as a surcharge on the envelope's U-values (DIN 4108 Beiblatt 2: 0.05).
    tb = find(z, "BEGIN NODE_TB")
    te = find(z, "END NODE_TB", tb)
    setk(z, "CHOICE", 0, 0, tb, te)
    setk(z, "UTB", bridges, 0, tb, te)
    return z


def add_to_folder(zone, folder, blocks):
    e = find(zone, f"END {folder}")
    for block in blocks:
        zone[e:e] = indent(block, 1)
        e += len(block)


def project(kit, name, comment, variant_name, zones, adjacent=(), region=None):
    lines = list(kit.new)
    setk(lines, "NAME", name, 0, 0, 15)
    setkeys(lines, {"COMM": comment, "AUTHOR": "-", "DATE": "2026", "ORDER": "-",
                    "COMPANY": "-", "STREET": "-", "ZIP": "-", "LOCATION": "-",
                    "REMARK": "Template written for this program by tools/make_templates.py; "
                              "constructions from the shipped wall library"}, 0, 14)
    vb = find(lines, "BEGIN VARIANT")
    setk(lines, "NAME", variant_name, 0, vb)
    setk(lines, "COMM", comment, 0, vb)
    if region is not None:
        # The summer climate region of DIN 4108-2 (0 A, 1 B, 2 C): B, the moderate region.
        setk(lines, "REGION", region, 0, vb)
    zb = find(lines, "BEGIN NODE_ZONE")
    ze = find(lines, "END NODE_ZONE", zb)
    body = []
    for z in zones:
        body += indent(z, 2)
    lines[zb:ze + 1] = body
    ab = find(lines, "BEGIN ADJOPAK_FOLDER")
    ae = find(lines, "END ADJOPAK_FOLDER", ab)
    for block in adjacent:
        lines[ae:ae] = indent(block, 3)
        ae += len(block)
    return lines


# ------------------------------------------------------------------------------------------------
# The eight templates

EXT = "Sand-lime 17.5 with EPS 160 ETICS"
EXT_LIGHT = "Timber frame 160 with wood fibre 60"
FLAT_ROOF = "Flat roof concrete with EPS 200"
PITCHED = "Pitched roof rafters with mineral wool 200"
SLAB = "Slab on ground with XPS 120 below"
BASEMENT_WALL = "Basement wall concrete with XPS 100"
INNER_WALL = "Inner wall sand-lime 11.5 plastered"
STUD_WALL = "Inner wall plasterboard stud 75 with mineral wool"
FLOOR = "Intermediate floor concrete 18 with floating screed"

# External venetian blind: shades 75 % of the sun (Fc 0.25) while more than 200 W/m2 fall on
# the window and opens below 150 W/m2.
BLIND = {"CHO_FS": 1, "COMM_FC": "external venetian blind", "FSIMAX": "0.75",
         "IMAX": "200.0", "IMIN": "150.0"}

# External roller shutter (Fc 0.3) lowered by the sunscreen control of DIN 4108-2.
SHUTTER = {"CHO_FS": 4, "COMM_FC": "external roller shutter", "FSIMAX": "0.7"}

# Office gains on working days 8 to 18 h: two persons (2 x 70 W), two workplaces (2 x 100 W) and
# lighting 8 W/m2; convective and radiative in equal parts.
def office_gains(floor):
    total = 2 * 70 + 2 * 100 + 8 * floor
    half = round(total / 2, 1)
    return [f"8,   18,   1,   5,   1,   53,   {half},   {half},   *  working hours"]


def zid(n):
    return f"7E3A00000000{n:04X}"


def template1(kit):
    w = kit.window("Window south", 180, 90, 2.5, 1.5, SHUTTER)
    zone = zone_block(kit, "Living room", zid(1), "5.0*4.5*2.6", "5.0*4.5", din=True)
    add_to_folder(zone, "OPAK_FOLDER", [
        kit.opaque("External wall south", 180, 90, 2.6, 5.0, EXT, [w])])
    add_to_folder(zone, "NODE_SpBT", [
        kit.inner("Walls to the neighbouring rooms", "(2*4.5+5.0)*2.6/2", INNER_WALL),
        kit.inner("Floor and ceiling", "5.0*4.5", FLOOR, floor=True)])
    return project(kit, "Template 1: residential room", "living room with a south window, "
                   "summer check after DIN 4108-2", "Living room, south", [zone],
                   region=1)


def template2(kit):
    w = kit.window("Window south", 180, 90, 3.0, 1.8, BLIND)
    zone = zone_block(kit, "Office", zid(2), "4.0*5.0*3.0", "4.0*5.0", heat=21.0, cool=26.0,
                      gains=office_gains(20))
    add_to_folder(zone, "OPAK_FOLDER", [
        kit.opaque("External wall south", 180, 90, 3.0, 4.0, EXT, [w])])
    add_to_folder(zone, "NODE_SpBT", [
        kit.inner("Walls to the neighbouring offices", "(2*5.0+4.0)*3.0/2", STUD_WALL),
        kit.inner("Floor and ceiling", "4.0*5.0", FLOOR, floor=True)])
    return project(kit, "Template 2: office room", "office room with external blinds and "
                   "cooling to 26 C", "Office, south", [zone])


def house_storey(kit, name, n, with_roof, with_slab):
    ext = [
        kit.opaque("Wall south", 180, 90, 2.75, 10.0, EXT,
                   [kit.window("Windows south", 180, 90, 4.0, 1.4)]),
        kit.opaque("Wall north", 0, 90, 2.75, 10.0, EXT,
                   [kit.window("Windows north", 0, 90, 2.0, 1.2)]),
        kit.opaque("Wall east", 90, 90, 2.75, 8.0, EXT,
                   [kit.window("Window east", 90, 90, 1.2, 1.2)]),
        kit.opaque("Wall west", 270, 90, 2.75, 8.0, EXT,
                   [kit.window("Window west", 270, 90, 1.2, 1.2)]),
    ]
    if with_roof:
        ext.append(kit.opaque("Flat roof", 180, 0, 8.0, 10.0, FLAT_ROOF))
    zone = zone_block(kit, name, zid(n), "10.0*8.0*2.5", "10.0*8.0")
    add_to_folder(zone, "OPAK_FOLDER", ext)
    if with_slab:
        add_to_folder(zone, "BOUNDARY_FOLDER", [
            kit.ground("Ground slab", 7, "10.0*8.0", SLAB, "36.0")])
    add_to_folder(zone, "NODE_SpBT", [kit.inner("Inner walls", "30.0/2", INNER_WALL)])
    return zone


def template3(kit):
    ground = house_storey(kit, "Ground floor", 31, False, True)
    upper = house_storey(kit, "Upper floor", 32, True, False)
    floor = kit.adjacent("Floor between the storeys", (0, zid(31), "Ground floor"),
                         (1, zid(32), "Upper floor"), "10.0*8.0", FLOOR, slope=0)
    return project(kit, "Template 3: two-storey house", "detached house, one zone per storey",
                   "House", [ground, upper], [floor])


def template4(kit):
    rooms = [("Living room", 180, 5.0, 41), ("Bedroom", 0, 4.0, 42), ("Kitchen", 0, 3.0, 43)]
    zones = []
    for name, orient, width, n in rooms:
        depth = 5.0 if orient == 180 else 4.0
        w = kit.window(f"Window {name.lower()}", orient, 90, min(2.4, width - 1.0), 1.4)
        z = zone_block(kit, name, zid(n), f"{width}*{depth}*2.5", f"{width}*{depth}")
        add_to_folder(z, "OPAK_FOLDER", [
            kit.opaque(f"External wall {name.lower()}", orient, 90, 2.7, width, EXT, [w])])
        add_to_folder(z, "NODE_SpBT", [kit.inner("Floor and ceiling", f"{width}*{depth}", FLOOR, floor=True)])
        zones.append(z)
    # Doors left open: about 60 kg/h of air each way between the living room and the rooms.
    adj = [
        kit.adjacent("Wall living room / bedroom", (0, zid(41), "Living room"),
                     (1, zid(42), "Bedroom"), "4.0*2.5", INNER_WALL, flow="60.0"),
        kit.adjacent("Wall living room / kitchen", (0, zid(41), "Living room"),
                     (2, zid(43), "Kitchen"), "3.0*2.5", INNER_WALL, flow="60.0"),
        kit.adjacent("Wall bedroom / kitchen", (1, zid(42), "Bedroom"),
                     (2, zid(43), "Kitchen"), "4.0*2.5", INNER_WALL),
    ]
    return project(kit, "Template 4: flat of three rooms", "three rooms with air exchange "
                   "through open doors", "Flat", zones, adj)


def template5(kit):
    offices = [("Offices south", 180, 51, 26.0), ("Offices north", 0, 52, None)]
    zones = []
    for name, orient, n, cool in offices:
        w = kit.window(f"Windows {name.split()[1]}", orient, 90, 12.0, 1.8,
                       BLIND if orient == 180 else None)
        z = zone_block(kit, name, zid(n), "20.0*5.0*3.0", "20.0*5.0", heat=21.0, cool=cool,
                       gains=office_gains(100))
        add_to_folder(z, "OPAK_FOLDER", [
            kit.opaque(f"Facade {name.split()[1]}", orient, 90, 3.4, 20.0, EXT, [w])])
        add_to_folder(z, "NODE_SpBT", [
            kit.inner("Partitions between offices", "4*5.0*3.0/2", STUD_WALL),
            kit.inner("Floor and ceiling", "20.0*5.0", FLOOR, floor=True)])
        zones.append(z)
    corridor = zone_block(kit, "Corridor", zid(53), "20.0*2.0*3.0", "20.0*2.0", heat=19.0,
                          gains=[
                              "8,   18,   1,   5,   1,   53,   40.0,   40.0,   lighting"])
    add_to_folder(corridor, "OPAK_FOLDER", [
        kit.opaque("Gable east", 90, 90, 3.4, 2.0, EXT),
        kit.opaque("Gable west", 270, 90, 3.4, 2.0, EXT)])
    add_to_folder(corridor, "NODE_SpBT", [kit.inner("Floor and ceiling", "20.0*2.0", FLOOR, floor=True)])
    zones.append(corridor)
    adj = [
        kit.adjacent("Corridor wall south", (0, zid(51), "Offices south"),
                     (2, zid(53), "Corridor"), "20.0*3.0", INNER_WALL),
        kit.adjacent("Corridor wall north", (1, zid(52), "Offices north"),
                     (2, zid(53), "Corridor"), "20.0*3.0", INNER_WALL),
    ]
    return project(kit, "Template 5: office floor", "office floor with south and north offices "
                   "and a corridor", "Office floor", zones, adj)


def template6(kit):
    basement = zone_block(kit, "Basement", zid(61), "10.0*8.0*2.4", "10.0*8.0", heat=18.0,
                          air_change=0.3)
    add_to_folder(basement, "BOUNDARY_FOLDER", [
        kit.ground("Basement floor", 10, "10.0*8.0", SLAB, "36.0", depth=2.4),
        kit.ground("Basement walls", 11, "2*(10.0+8.0)*2.4", BASEMENT_WALL, "36.0",
                   depth=2.4)])
    ground = house_storey(kit, "Ground floor", 62, True, False)
    ceiling = kit.adjacent("Basement ceiling", (0, zid(61), "Basement"),
                           (1, zid(62), "Ground floor"), "10.0*8.0", FLOOR, slope=0)
    return project(kit, "Template 6: heated basement", "heated basement on a ground slab after "
                   "DIN EN ISO 13370, bungalow above", "Bungalow with basement",
                   [basement, ground], [ceiling])


# A gypsum board with microencapsulated paraffin: 15 mm, 800 kg/m3, 0.18 W/mK, 1200 J/kgK;
# melting enthalpy of the board 30 kJ/kg over 2 K around 23 C.
PCM_BOARD = ("PCM gypsum board,   0.015,   800,   0.18,   1200,   8,   8,   14737632,   14,   2,"
             "   2,   0,   0,   0,   0,   0,   0,   30,   2.0,   23.0")


def template7(kit):
    w = kit.window("Window south", 180, 90, 3.0, 1.8, BLIND)
    zone = zone_block(kit, "Office with PCM", zid(7), "4.0*5.0*3.0", "4.0*5.0", heat=21.0,
                      cool=26.0, gains=office_gains(20))
    add_to_folder(zone, "OPAK_FOLDER", [
        kit.opaque("External wall south", 180, 90, 3.0, 4.0, EXT_LIGHT, [w])])
    stud = WALLS[STUD_WALL]
    pcm = [PCM_BOARD] + stud[1:-1] + [PCM_BOARD]
    add_to_folder(zone, "NODE_SpBT", [
        kit.inner("Partitions with PCM boards", "(2*5.0+4.0)*3.0/2", STUD_WALL, pcm),
        kit.inner("Floor and ceiling", "4.0*5.0", FLOOR, floor=True)])
    return project(kit, "Template 7: room with phase-change boards", "lightweight office room, "
                   "partitions faced with phase-change gypsum boards", "Office, PCM", [zone])


def template8(kit):
    roof_w = kit.window("Roof window south", 180, 45, 1.14, 1.4)
    zone = zone_block(kit, "Attic room", zid(8), "8.0*(8.0*1.0+0.5*8.0*4.0)/2", "8.0*6.0")
    add_to_folder(zone, "OPAK_FOLDER", [
        kit.opaque("Roof south", 180, 45, 5.66, 8.0, PITCHED, [roof_w]),
        kit.opaque("Roof north", 0, 45, 5.66, 8.0, PITCHED),
        kit.opaque("Gable east", 90, 90, 3.0, 8.0, EXT,
                   [kit.window("Gable window east", 90, 90, 1.0, 1.2)]),
        kit.opaque("Gable west", 270, 90, 3.0, 8.0, EXT,
                   [kit.window("Gable window west", 270, 90, 1.0, 1.2)])])
    add_to_folder(zone, "NODE_SpBT", [kit.inner("Floor to the storey below", "8.0*6.0/2", FLOOR, floor=True)])
    return project(kit, "Template 8: attic room", "attic room under a 45 degree pitched roof "
                   "with a roof window", "Attic room", [zone])


TEMPLATES = [template1, template2, template3, template4, template5, template6, template7,
             template8]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    resave, out = sys.argv[1], sys.argv[2]
    kit = Kit(resave)
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for n, make in enumerate(TEMPLATES, 1):
            lines = make(kit)
            rough = os.path.join(tmp, f"template{n}.kvd")
            with open(rough, "w", encoding="cp1252", newline="") as f:
                f.write("\r\n".join(lines) + "\r\n")
            target = os.path.join(out, f"template{n}.kvd")
            # The shipped climate and libraries lie below the source folder, as the derived
            # values of the refresh need them.
            r = subprocess.run([resave, rough, target, ROOT], capture_output=True, text=True)
            if r.returncode != 0:
                failed = True
                print(f"template{n}: exit {r.returncode}\n{r.stderr}", file=sys.stderr)
            else:
                print(f"template{n}: {target}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
