#!/usr/bin/env python3
"""Writes the shipped window library Lib/Win_Lib/WinLib.dat from tools/window_library_input.csv.

    python3 tools/make_window_library.py [OUTPUT]

Thermal values after EN 673, solar and light values after EN 410, at normal incidence and over
the angle of incidence with the model below; the default glazing of a new window (ID 2005) is
written with the values a new window carries, so choosing it changes nothing.

Pane model. An uncoated pane is float glass of refractive index 1.526 with the extinction
coefficients K = 24.4 1/m (solar) and 4.2 1/m (light), which give a 4 mm pane 0.83 / 0.90
transmittance: Fresnel's equations for s and p polarisation with absorption on the path inside
the pane and multiple reflection between its faces. A coated pane has its normal-incidence
values from the pane table below (generic values of the kind, rounded, not those of a product);
over the angle its transmittance follows the uncoated pane's relative curve and its reflectance
rises from its own normal value as the uncoated pane's does.

Glazing model. Panes are combined angle by angle by the net radiation method (multiple reflection
between the panes), giving transmittance, both reflectances and each pane's absorptance; the
diffuse value is the hemispherical mean 2 * integral of X(theta) sin(theta) cos(theta).

U after EN 673: he = 25, hi = 3.6 + 4.1 e / 0.837 W/m2K, gap conductance hs = hr + hg with
hr = 4 sigma (1/e1 + 1/e2 - 1)^-1 Tm^3 (Tm = 283 K) and hg = Nu lambda / s, Nu = 0.035 (Gr Pr)^0.38
(at least 1) at a temperature difference of 15 K over the glazing shared by its gaps, the gases'
properties at 10 C of EN 673, glass 1.0 W/mK.

g after EN 410: g = tau_e + q_i, the secondary heat flow q_i from the panes' absorptances through
the glazing's thermal network with he = 23 and hi = 3.6 + 4.4 e / 0.837 W/m2K.
"""
import csv
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIGMA = 5.67e-8
ANGLES = [0, 10, 20, 30, 40, 50, 60, 70, 80, 90]

# EN 673, gases at 10 C: conductivity W/mK, density kg/m3, viscosity kg/ms, heat capacity J/kgK.
GASES = {
    "air": ("Air", 2.496e-2, 1.232, 1.761e-5, 1.008e3),
    "argon": ("Argon", 1.684e-2, 1.699, 2.164e-5, 0.519e3),
    "krypton": ("Krypton", 0.900e-2, 3.560, 2.400e-5, 0.245e3),
}

N_GLASS = 1.526
K_SOLAR, K_LIGHT = 24.4, 4.2
E_GLASS = 0.837

# Coated panes: thickness mm; normal-incidence solar tau, rho of the coated face, rho of the
# glass face; the same for light; emissivity of the coated face; the face the coating is on
# ("out" towards the outside, "in" towards the inside).
COATED = {
    "lowe10_4": (4, 0.56, 0.27, 0.22, 0.84, 0.05, 0.06, 0.10, "out"),
    "lowe10_4out": (4, 0.56, 0.27, 0.22, 0.84, 0.05, 0.06, 0.10, "in"),
    "lowe03_4": (4, 0.58, 0.26, 0.22, 0.86, 0.05, 0.06, 0.03, "out"),
    "lowe03_4out": (4, 0.58, 0.26, 0.22, 0.86, 0.05, 0.06, 0.03, "in"),
    "solar6": (6, 0.36, 0.40, 0.30, 0.68, 0.10, 0.12, 0.04, "in"),
}


def uncoated(theta_deg, d_mm, k):
    """Transmittance and reflectance of an uncoated pane at the angle of incidence."""
    if theta_deg >= 90:
        return 0.0, 1.0
    t = math.radians(theta_deg)
    tp = math.asin(math.sin(t) / N_GLASS)
    a = math.exp(-k * d_mm / 1000 / math.cos(tp))
    if theta_deg == 0:
        rs = rp = ((N_GLASS - 1) / (N_GLASS + 1)) ** 2
    else:
        rs = (math.sin(t - tp) / math.sin(t + tp)) ** 2
        rp = (math.tan(t - tp) / math.tan(t + tp)) ** 2
    tau = rho = 0.0
    for r in (rs, rp):
        den = 1 - r * r * a * a
        tau += 0.5 * (1 - r) ** 2 * a / den
        rho += 0.5 * (r + (1 - r) ** 2 * r * a * a / den)
    return tau, rho


class Pane:
    def __init__(self, kind):
        self.kind = kind
        if kind.startswith("clear"):
            self.d = float(kind[5:])
            self.coated = None
            self.e_out = self.e_in = E_GLASS
        else:
            c = COATED[kind]
            self.d = float(c[0])
            self.coated = c
            self.e_out = c[7] if c[8] == "out" else E_GLASS
            self.e_in = c[7] if c[8] == "in" else E_GLASS

    def optics(self, theta, light):
        """tau, rho from outside, rho from inside at the angle of incidence."""
        k = K_LIGHT if light else K_SOLAR
        tu, ru = uncoated(theta, self.d, k)
        if self.coated is None:
            return tu, ru, ru
        c = self.coated
        tau0, rc0, rg0 = (c[4], c[5], c[6]) if light else (c[1], c[2], c[3])
        tu0, ru0 = uncoated(0, self.d, k)
        tau = tau0 * tu / tu0
        rise = (ru - ru0) / (1 - ru0)
        rc = rc0 + (1 - rc0) * rise
        rg = rg0 + (1 - rg0) * rise
        return (tau, rc, rg) if c[8] == "out" else (tau, rg, rc)


def stack(panes, theta, light):
    """Net radiation through the panes: tau, rho_f, rho_b and each pane's absorptance (from
    outside)."""
    props = [p.optics(theta, light) for p in panes]
    n = len(props)

    def solve(incident_outside):
        # Space k lies between pane k - 1 and pane k (0 outside, n inside); fwd[k] goes
        # inwards, bwd[k] outwards. The sources are fwd[0] and bwd[n].
        fwd = [0.0] * (n + 1)
        bwd = [0.0] * (n + 1)
        fwd[0] = 1.0 if incident_outside else 0.0
        bwd[n] = 0.0 if incident_outside else 1.0
        for _ in range(60):
            for j in range(n):
                t, rf, rb = props[j]
                fwd[j + 1] = t * fwd[j] + rb * bwd[j + 1]
            for j in reversed(range(n)):
                t, rf, rb = props[j]
                bwd[j] = rf * fwd[j] + t * bwd[j + 1]
        absorbed = [fwd[j] * (1 - props[j][0] - props[j][1])
                    + bwd[j + 1] * (1 - props[j][0] - props[j][2]) for j in range(n)]
        return fwd, bwd, absorbed

    fwd, bwd, absorbed = solve(True)
    tau, rho_f = fwd[n], bwd[0]
    fwd2, bwd2, _ = solve(False)
    rho_b = fwd2[n]
    return tau, rho_f, rho_b, absorbed


HEMI_STEPS = 180


def rows(panes):
    """The nine optical rows: eleven values each (0 to 90 degrees by 10, diffuse)."""
    step = (math.pi / 2) / HEMI_STEPS
    hemi = [math.degrees((i + 0.5) * step) for i in range(HEMI_STEPS)]
    weight = [2 * math.sin(math.radians(t)) * math.cos(math.radians(t)) * step for t in hemi]
    solar = [stack(panes, t, False) for t in ANGLES + hemi]
    light = [stack(panes, t, True) for t in ANGLES + hemi]

    def row(results, get):
        values = [get(r) for r in results[:len(ANGLES)]]
        values.append(sum(w * get(r) for w, r in zip(weight, results[len(ANGLES):])))
        return values

    out = {
        "TRN": row(solar, lambda s: s[0]),
        "REF_F": row(solar, lambda s: s[1]),
        "REF_B": row(solar, lambda s: s[2]),
        "TRNvis": row(light, lambda s: s[0]),
        "REF_Fvis": row(light, lambda s: s[1]),
        "REF_Bvis": row(light, lambda s: s[2]),
    }
    for j in range(3):
        out[f"ABS{j + 1}"] = row(solar, lambda s, j=j: s[3][j] if j < len(panes) else 0.0)
    return out


def gap_conductance(width_mm, gas, e1, e2, dt):
    name, lam, rho, mu, c = GASES[gas]
    s = width_mm / 1000
    tm = 283.0
    hr = 4 * SIGMA / (1 / e1 + 1 / e2 - 1) * tm ** 3
    gr = 9.81 * s ** 3 * dt * rho ** 2 / (tm * mu ** 2)
    pr = mu * c / lam
    nu = max(1.0, 0.035 * (gr * pr) ** 0.38)
    return hr + nu * lam / s


def thermal(panes, gaps):
    """U after EN 673 and the gap conductances of EN 410's g (both at 15 K over the glazing)."""
    dt = 15.0 / max(1, len(gaps))
    hs = [gap_conductance(w, gas, panes[k].e_in, panes[k + 1].e_out, dt)
          for k, (w, gas) in enumerate(gaps)]
    glass = sum(p.d / 1000 / 1.0 for p in panes)
    hi = 3.6 + 4.1 * panes[-1].e_in / 0.837
    u = 1 / (1 / 25 + 1 / hi + sum(1 / h for h in hs) + glass)
    return u, hs


def g_value(panes, hs, tau, absorbed):
    """EN 410: tau + the part of the absorbed sun that reaches the inside."""
    he, hi = 23.0, 3.6 + 4.4 * panes[-1].e_in / 0.837
    n = len(panes)
    # Thermal network: pane temperatures T_j, both ambients at 0; solve G T = a.
    g = [[0.0] * n for _ in range(n)]
    for j in range(n):
        if j == 0:
            g[j][j] += he
        if j == n - 1:
            g[j][j] += hi
        if j < n - 1:
            g[j][j] += hs[j]
            g[j + 1][j + 1] += hs[j]
            g[j][j + 1] -= hs[j]
            g[j + 1][j] -= hs[j]
    a = list(absorbed)
    for i in range(n):  # Gaussian elimination (tridiagonal, diagonally dominant)
        for k in range(i + 1, n):
            f = g[k][i] / g[i][i]
            for m in range(i, n):
                g[k][m] -= f * g[i][m]
            a[k] -= f * a[i]
    t = [0.0] * n
    for i in reversed(range(n)):
        t[i] = (a[i] - sum(g[i][m] * t[m] for m in range(i + 1, n))) / g[i][i]
    return tau + hi * t[-1]


# ------------------------------------------------------------------------------------------------
# The file


def fixed_width(text, width):
    return text[:width].ljust(width)


def optical_line(label, texts):
    """Eleven values of at most five characters, one every six characters from column 5."""
    return fixed_width(label, 5) + "".join(fixed_width(t, 5) + " " for t in texts).rstrip()


def default_glazing():
    """The default window's glazing, from the default block the program writes."""
    return {
        "G_NAME": "Waermeschutzglas,Ar, 1.3 75/62", "NPANE": "2",
        "D": ["4.0", "4.0", "0.0"], "R": ["225.0", "225.0", "0.0"],
        "EF": ["0.84", "0.10", "0.0"], "EB": ["0.84", "0.84", "0.0"],
        "GAPS": [("Argon", "16.0", "0.0162"), ("", "0.0", "0.0")],
        "TRN": "0.462, 0.465, 0.458, 0.448, 0.436, 0.412, 0.360, 0.263, 0.121, 0.000, 0.384",
        "TRNvis": "0.749, 0.754, 0.743, 0.730, 0.711, 0.674, 0.589, 0.428, 0.200, 0.000, 0.626",
        "REF_F": "0.237, 0.232, 0.231, 0.233, 0.241, 0.260, 0.303, 0.406, 0.614, 1.000, 0.289",
        "REF_Fvis": "0.121, 0.115, 0.114, 0.118, 0.132, 0.163, 0.228, 0.376, 0.649, 1.000, 0.203",
        "REF_B": "0.179, 0.172, 0.170, 0.173, 0.183, 0.202, 0.239, 0.328, 0.542, 0.999, 0.227",
        "REF_Bvis": "0.109, 0.102, 0.099, 0.102, 0.115, 0.140, 0.188, 0.296, 0.529, 0.999, 0.170",
        "ABS1": "0.114, 0.114, 0.116, 0.120, 0.125, 0.132, 0.139, 0.146, 0.147, 0.000, 0.128",
        "ABS2": "0.186, 0.188, 0.195, 0.199, 0.198, 0.197, 0.199, 0.186, 0.118, 0.000, 0.189",
        "ABS3": ", ".join(["0.0"] * 11),
        "U": "1.27", "G": "0.624",
    }


def computed_glazing(description, panes_text, gaps_text):
    panes = [Pane(k) for k in panes_text.split(",")]
    gaps = []
    for g in filter(None, gaps_text.split(",")):
        width, gas = g.split()
        gaps.append((float(width), gas))
    u, hs = thermal(panes, gaps)
    optics = rows(panes)
    tau0, _, _, absorbed0 = stack(panes, 0, False)
    g = g_value(panes, hs, tau0, absorbed0)
    fmt = lambda v: f"{v:.3f}"
    pad = lambda values: values + ["0.0"] * (3 - len(values))
    return {
        "G_NAME": description, "NPANE": str(len(panes)),
        "D": pad([f"{p.d:.1f}" for p in panes]),
        "R": pad([f"{1.0 / (p.d / 1000):.1f}" for p in panes]),
        "EF": pad([f"{p.e_out:.3f}".rstrip("0").rstrip(".") for p in panes]),
        "EB": pad([f"{p.e_in:.3f}".rstrip("0").rstrip(".") for p in panes]),
        "GAPS": [(GASES[gas][0], f"{w:.1f}", f"{GASES[gas][1]:.4f}") for w, gas in gaps]
        + [("", "0.0", "0.0")] * (2 - len(gaps)),
        **{key: ", ".join(fmt(v) for v in values) for key, values in optics.items()},
        "U": f"{u:.2f}", "G": f"{g:.3f}",
    }


def block(glazing_id, glz):
    """The detail block: 50 lines, the ID line at index 1 (so L - 1 is the description)."""
    lines = [""] * 50
    L = 1
    lines[L - 1] = " " * 13 + glz["G_NAME"]
    lines[L] = "Window ID    " + glazing_id
    lines[L + 2] = "Panes" + " " * 8 + glz["NPANE"]
    lines[L + 10] = " Gap  gas   width  conductivity"
    for k in range(2):
        gas, width, cond = glz["GAPS"][k]
        lines[L + 11 + k] = " " + fixed_width(gas, 8) + "   " + fixed_width(width, 4) + " " \
            + cond
    lines[L + 16] = "     " + "".join(f"{a:>5} " for a in ANGLES).rstrip() + "  diff."
    texts = lambda key: [v.strip() for v in glz[key].split(",")]
    for offset, key, label in [(17, "TRN", "TRN"), (18, "ABS1", "ABS1"), (19, "ABS2", "ABS2"),
                               (20, "ABS3", "ABS3"), (24, "REF_F", "RF"), (25, "REF_B", "RB"),
                               (26, "TRNvis", "TV"), (27, "REF_Fvis", "RFV"),
                               (28, "REF_Bvis", "RBV")]:
        lines[L + offset] = optical_line(label, texts(key))
    lines[L + 29] = "g = " + glz["G"]
    lines[L + 35] = " Pane            1        2        3"
    for offset, key, label in [(36, "EF", "e outside"), (37, "EB", "e inside"),
                               (38, "D", "d mm"), (39, "R", "1/R W/m2K")]:
        cells = glz[key]
        lines[L + offset] = (fixed_width(" " + label, 17) + fixed_width(cells[0], 6) + "   "
                             + fixed_width(cells[1], 6) + "   " + cells[2])
    lines[L + 47] = fixed_width(" U-value EN 673 W/m2K", 57) + glz["U"]
    return [l.rstrip() for l in lines]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Lib", "Win_Lib", "WinLib.dat")
    entries = []
    with open(os.path.join(ROOT, "tools", "window_library_input.csv"), encoding="utf-8") as f:
        for row in csv.reader((l for l in f if not l.startswith("#")), delimiter=";"):
            if not row:
                continue
            gid, name, description = row[0], row[1], row[2]
            glz = default_glazing() if description == "DEFAULT" else \
                computed_glazing(description, row[3], row[4] if len(row) > 4 else "")
            entries.append((gid, name, glz))

    lines = ["Window library: glazings with their thermal and optical values (read only)",
             "ID     Name                     " + " " * 33 + "U       g",
             "-" * 80]
    for gid, name, glz in entries:
        line = fixed_width(gid, 7) + fixed_width(name, 24)
        line = fixed_width(line, 64) + fixed_width(glz["U"], 4) + "    " + glz["G"]
        lines.append(line)
    lines.append("END_ID")
    doc = (__doc__ or "").strip().splitlines()
    first = next(i for i, l in enumerate(doc) if l.startswith("Thermal values"))
    notes = ["", "  Written for this program by tools/make_window_library.py from"
             " tools/window_library_input.csv."]
    notes += ["  " + l if l else "" for l in doc[first:]]
    notes += ["", "  Coated panes (thickness mm; solar tau, rho coated face, rho glass face; light the"
              " same; emissivity):"]
    for kind, c in COATED.items():
        notes.append(f"    {kind:12} {c[0]} mm; {c[1]:.2f} {c[2]:.2f} {c[3]:.2f}; "
                     f"{c[4]:.2f} {c[5]:.2f} {c[6]:.2f}; e {c[7]:.2f} on the {c[8]}side face")
    lines += notes
    if len(lines) > 129:
        sys.exit("the notes reach past line 129")
    lines += [""] * (129 - len(lines))
    for gid, _, glz in entries:
        lines += block(gid, glz)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="cp1252", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    for gid, name, glz in entries:
        print(f"{gid:6} {name:24} U {glz['U']:>5}  g {glz['G']}  tau {glz['TRN'].split(',')[0]}")


if __name__ == "__main__":
    main()
