#!/usr/bin/env python3
"""Writes box600.kvd: the engine box fixture's project and zone lines around a one-zone box in
the lightweight test geometry (8 x 6 x 2.7 m, two south windows of 3 x 2 m, light constructions),
in two variants: 1 and 60 steps per hour. Run from this folder; the test then checks that the file
is the writers' own text."""
import re

src = open('../engine/box.kvd', encoding='cp1252').read().split('\n')
end_var = src.index('  END VARIANT')
variant = src[15:end_var + 1]
opak_start = next(i for i, l in enumerate(variant) if l.strip() == 'BEGIN OPAK_FOLDER')
opak_end = next(i for i, l in enumerate(variant) if l.strip() == 'END OPAK_FOLDER')
template_start = next(i for i, l in enumerate(variant) if l.strip() == 'BEGIN OPAK_ELEMENT')
template_end = next(i for i, l in enumerate(variant) if l.strip() == 'END OPAK_ELEMENT')
template = variant[template_start:template_end + 1]

LIGHT_WALL = [('Plasterboard', 0.012, 950, 0.16, 840, 1), ('Fibreglass quilt', 0.066, 12, 0.04, 840, 3),
              ('Wood siding', 0.009, 530, 0.14, 900, 1)]
LIGHT_ROOF = [('Plasterboard', 0.010, 950, 0.16, 840, 1), ('Fibreglass quilt', 0.1118, 12, 0.04, 840, 4),
              ('Roof deck', 0.019, 530, 0.14, 900, 1)]
LIGHT_FLOOR = [('Timber flooring', 0.025, 650, 0.14, 1200, 1), ('Insulation', 1.003, 10, 0.04, 840, 1)]


def layer(l):
    n, d, rho, lam, c, ndx = l
    return (f'            LAYER = {n},   {d},   {rho},   {lam},   {c},   1,   1,   16777215,   7,   '
            f'{ndx},   0,   0,   0,   20,   26,   0,   0,   0,   0,   0')


def element(name, azimuth, slope, area, h, l, layers, windows=()):
    out = []
    for line in template:
        key = line.strip().split('=')[0].strip()
        if key == 'NAME' and 'OBJ_WALL' not in line:
            line = re.sub(r'=.*', f'= {name}', line)
        elif key == 'DEG_ORIENT':
            line = re.sub(r'=.*', f'= {azimuth}', line)
        elif key == 'DEG_SLOPE':
            line = re.sub(r'=.*', f'= {slope}', line)
        elif key == 'FSKY':
            line = re.sub(r'=.*', '= ' + ('1.0' if slope == 0 else '0.0' if slope > 90 else '0.5'), line)
        elif key == 'AI':
            line = re.sub(r'=.*', '= 1.0', line)
        elif key == 'H':
            line = re.sub(r'=.*', f'= {h}', line)
        elif key == 'L':
            line = re.sub(r'=.*', f'= {l}', line)
        out.append(line)
    # Section name, area and layers.
    i = next(k for k, x in enumerate(out) if x.strip() == 'BEGIN OBJ_WALL')
    out[i + 1] = f'            NAME = {name}'
    out[i + 2] = f'            AREA = {area}'
    j = next(k for k, x in enumerate(out) if x.strip() == 'END OBJ_WALL')
    first_layer = next(k for k, x in enumerate(out) if x.strip().startswith('LAYER'))
    out[first_layer:j] = [layer(x) for x in layers]
    end = len(out) - 1
    for w in windows:
        out[end:end] = w
        end += len(w)
    return out


def window(name):
    d = {
        'NAME': name, 'EXPND': '0', 'FLAGS': '0', 'COMM': 'double clear glazing, 3.048 mm panes, 12 mm air',
        'ORDIFF': '0', 'ORIENT': '0', 'SLOPE': '0', 'DEG_ORIENT': '180', 'DEG_SLOPE': '90', 'FSKY': '0.5',
        'FIX_AI': '0', 'DEG_AI': '0', 'FSI': '1.0', 'AREA': '3*2', 'H': '2.0', 'L': '3.0', 'HSI': '2.5',
        'HSE': '20.0', 'EXT_HSE': '0', 'UGLAS': '2.8', 'GGLAS': '0.769', 'UFRM': '0.0', 'FFRM': '0.0',
        'CHO_FS': '0', 'COMM_FC': '', 'FS_EXT': '0.0', 'RE_EXT': '0.0', 'FSIMAX': '0.0', 'RSIMAX': '0.0',
        'IMAX': '0.0', 'IMIN': '0.0', 'TMAX': '0.0', 'COLFILE': '0', 'COLFILE_RE': '0', 'HORIZ': '0',
        'HDIR': '0', 'FS_DH': '0.0', 'OVERH': '0', 'FS_OP': '0.0', 'FS_Oa': '0.0', 'FS_Ob1': '0.0',
        'FS_Ob2': '0.0', 'SIDEW': '0', 'FS_SP1': '0.0', 'FS_Sa1': '0.0', 'FS_Sa11': '0.0', 'FS_Sb1': '0.0',
        'FS_SP2': '0.0', 'FS_Sa2': '0.0', 'FS_Sa22': '0.0', 'FS_Sb2': '0.0', 'USER_OP': '0', 'FIX_U': '0',
        'CHOICE': '1', 'G_NAME': 'Double clear', 'WIN_ID': '-', 'NPANE': '2', 'D1': '3.048', 'D2': '3.048',
        'D3': '0.0', '1/R1': '328.1', '1/R2': '328.1', '1/R3': '0.0', 'eF1': '0.84', 'eF2': '0.84',
        'eF3': '0.0', 'eB1': '0.84', 'eB2': '0.84', 'eB3': '0.0', 'D_GAP1': '12.0', 'D_GAP2': '0.0',
        'GAS_GAP1': 'Air', 'GAS_GAP2': '', 'COND_GAP1': '0.025', 'COND_GAP2': '0.0',
        'TRN': '0.703, 0.702, 0.699, 0.692, 0.678, 0.646, 0.577, 0.438, 0.208, 0.000, 0.601',
        'TRNvis': '0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0',
        'REF_F': '0.137, 0.137, 0.138, 0.141, 0.152, 0.177, 0.237, 0.371, 0.614, 1.000, 0.226',
        'REF_Fvis': '0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0',
        'REF_B': '0.137, 0.137, 0.138, 0.141, 0.152, 0.177, 0.237, 0.371, 0.614, 1.000, 0.226',
        'REF_Bvis': '0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0',
        'ABS1': '0.090, 0.091, 0.093, 0.096, 0.099, 0.102, 0.105, 0.108, 0.106, 0.000, 0.100',
        'ABS2': '0.070, 0.070, 0.070, 0.071, 0.071, 0.075, 0.081, 0.083, 0.072, 0.000, 0.073',
        'ABS3': '0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0',
    }
    for i in range(8):
        d['FS_Dh%d' % (i + 1)] = '0.0'
        d['FS_Hh%d' % (i + 1)] = '0.0'
    return d



PREFIX = [('FLAGS', '  FLAGS = '), ('COMM', '  COMM  = '), ('ORDIFF', '  ORDIFF= '), ('ORIENT', '  ORIENT= '),
          ('SLOPE', '  SLOPE = '), ('DEG_ORIENT', '  DEG_ORIENT= '), ('DEG_SLOPE', '  DEG_SLOPE = '),
          ('FSKY', '  FSKY = '), ('FIX_AI', '  FIX_AI= '), ('DEG_AI', '  DEG_AI= '), ('FSI', '  FSI   = '),
          ('AREA', '  AREA  = '), ('H', '  H     = '), ('L', '  L     = '), ('HSI', '  HSI   = '),
          ('HSE', '  HSE   = '), ('EXT_HSE', '  EXT_HSE = '), ('UGLAS', '  UGLAS = '), ('GGLAS', '  GGLAS = '),
          ('UFRM', '  UFRM  = '), ('FFRM', '  FFRM  = '), ('CHK_RADDIN', '  CHK_RADDIN = '),
          ('CHO_FS', '  CHO_FS= '), ('COMM_FC', '  COMM_FC= '), ('FS_EXT', '  FS_EXT= '),
          ('RE_EXT', '  RE_EXT= '), ('FSIMAX', '  FSIMAX= '), ('RSIMAX', '  RSIMAX= '), ('IMAX', '  IMAX  = '),
          ('IMIN', '  IMIN  = '), ('TMAX', '  TMAX  = '), ('COLFILE', '  COLFILE = '),
          ('COLFILE_RE', '  COLFILE_RE = '), ('HORIZ', '  HORIZ = '), ('HDIR', '  HDIR  = ')]
for i in range(16):
    k = ('FS_Dh' if i % 2 == 0 else 'FS_Hh') + str(i // 2 + 1)
    PREFIX.append((k, '  ' + k + ' = '))
PREFIX += [('FS_DH', '  FS_DH = '), ('OVERH', '  OVERH  = '), ('FS_OP', '  FS_OP  = '), ('FS_Oa', '  FS_Oa  = '),
           ('FS_Ob1', '  FS_Ob1 = '), ('FS_Ob2', '  FS_Ob2 = '), ('SIDEW', '  SIDEW = '),
           ('FS_SP1', '  FS_SP1 = '), ('FS_Sa1', '  FS_Sa1 = '), ('FS_Sa11', '  FS_Sa11 = '),
           ('FS_Sb1', '  FS_Sb1 = '), ('FS_SP2', '  FS_SP2 = '), ('FS_Sa2', '  FS_Sa2 = '),
           ('FS_Sa22', '  FS_Sa22 = '), ('FS_Sb2', '  FS_Sb2 = '), ('USER_OP', '  USER_OP= '),
           ('FIX_U', '  FIX_U = '), ('CHOICE', '  CHOICE= '), ('G_NAME', '  G_NAME= '), ('WIN_ID', '  WIN_ID= '),
           ('NPANE', '  NPANE = ')]
for k in ['D1', 'D2', 'D3', '1/R1', '1/R2', '1/R3', 'eF1', 'eF2', 'eF3', 'eB1', 'eB2', 'eB3']:
    PREFIX.append((k, '  ' + k + ' ' * (6 - len(k)) + '= '))
for k in ['D_GAP1', 'D_GAP2', 'GAS_GAP1', 'GAS_GAP2', 'COND_GAP1', 'COND_GAP2']:
    PREFIX.append((k, '  ' + k + ' ' * (9 - len(k)) + '= '))
for k in ['TRN', 'TRNvis', 'REF_F', 'REF_Fvis', 'REF_B', 'REF_Bvis', 'ABS1', 'ABS2', 'ABS3']:
    PREFIX.append((k, '  ' + k + ' ' * (9 - len(k)) + '= '))


def window_block(name, ind):
    d = window(name)
    d['CHK_RADDIN'] = '0'
    lines = [ind, ind + 'BEGIN TRANS_ELEMENT', ind + '  NAME  = ' + name, ind + '  EXPND = 0']
    for k, p in PREFIX:
        lines.append(ind + p + d[k])
    lines.append(ind + 'END TRANS_ELEMENT')
    return lines


ind = '          '
south = element('South wall', 180, 90, '8*2.7', 2.7, 8.0, LIGHT_WALL,
                [window_block('West window', ind), window_block('East window', ind)])
north = element('North wall', 0, 90, '8*2.7', 2.7, 8.0, LIGHT_WALL)
east = element('East wall', 90, 90, '6*2.7', 2.7, 6.0, LIGHT_WALL)
west = element('West wall', 270, 90, '6*2.7', 2.7, 6.0, LIGHT_WALL)
roof = element('Roof', 180, 0, '8*6', 6.0, 8.0, LIGHT_ROOF)
floor = element('Floor', 0, 120, '8*6', 6.0, 8.0, LIGHT_FLOOR)
body = variant[:template_start]
for e in (south, north, east, west, roof, floor):
    body += e + ['        ']
body += variant[opak_end:]


def setkey(lines, key, value, first=True):
    for i, l in enumerate(lines):
        if l.strip().split('=')[0].strip() == key:
            lines[i] = re.sub(r'=.*', '= ' + value, l)
            if first:
                return
    raise SystemExit(key)


v1 = list(body)
setkey(v1, 'NAME', 'Box 600')
setkey(v1, 'COMM', 'lightweight test box, two south windows, 1 step per hour')
setkey(v1, 'VZ', '8*6*2.7')
setkey(v1, 'AN', '8*6')
setkey(v1, 'CHK_CL', '1')
setkey(v1, 'TZC', '27.0')
v60 = list(v1)
setkey(v60, 'NAME', 'Box 600 60 steps')
setkey(v60, 'COMM', 'lightweight test box, two south windows, 60 steps per hour')
setkey(v60, 'TSTEP', '4')
out = src[:15] + v1 + ['  ', '  '] + v60 + ['', 'END PROJECT', '']
setkey(out, 'NAME', 'Box 600')
setkey(out, 'COMM', 'window fixture: a one-zone box in the lightweight test geometry')
open('box600.kvd', 'w', encoding='cp1252', newline='\r\n').write('\n'.join(out[:-1]) + '\n')
