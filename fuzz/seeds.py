#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small, well-formed inputs that reach each part of the engine, so the fuzzer
starts from the paths that matter rather than from nothing. Run it after changing a seed;
the files it writes are committed.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def w(v):
    return struct.pack('<H', v & 0xFFFF)


def text(s):
    return s.encode('shift_jis') + b'\0'


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


# Player input of the interpreter target: (kind, a, b, c) per tick.
def move(x, y): return bytes([0, x // 3, y // 2, 0])
def click(right=False): return bytes([1, int(right), 0, 0])
def key(mods): return bytes([4, mods, 0, 0])
def keyup(): return bytes([5, 0, 0, 0])
def answer(i): return bytes([6, i, 0, 0])
def widget(control, action, arg=0): return bytes([7, control, action, arg])
def idle(n=1): return bytes([3, 0, 0, 0]) * n


def scenario(image, events=b''):
    return w(len(image)) + image + events


def interpreter_seeds():
    expr = bytes([22]) + w(3) + bytes([21]) + w(5) + bytes([8, 21]) + w(10) + bytes([3, 0])
    seeds = {
        'empty': scenario(b'', idle(4)),
        'end': scenario(bytes([255])),
        'arithmetic': scenario(
            bytes([0]) + w(3) + w(7) + bytes([3]) + w(4) + expr + bytes([8]) + w(4) + w(65535) +
            bytes([18]) + w(17) + bytes([28]) + w(17) + w(0) + bytes([255])),
        'message': scenario(
            bytes([21, 1]) + text('こんにちは\x01次の行\x02') + bytes([29, 1]) +
            text('「\x10です」') + bytes([22, 255]),
            idle(3) + click() + idle(20) + key(2) + idle(10) + keyup() + click() + idle(5)),
        'choice': scenario(
            bytes([23]) + w(9) + text('はい') + text('いいえ') + b'\0' + bytes([255]),
            move(300, 400) + idle(2) + move(300, 420) + click() + idle(3)),
        'picture': scenario(
            bytes([103, 40]) + text('CG01') + bytes([104, 101, 40]) + text('CG01') +
            bytes([51, 22, 255]),
            idle(60) + click(True) + idle(3) + click() + idle(30)),
        'calls': scenario(
            bytes([28]) + w(1) + w(12) + bytes([18]) + w(1) + bytes([25]) + text('INIT') +
            bytes([26])),
        'pause_random': scenario(
            bytes([107, 5, 31]) + w(6) + w(2) + bytes([16]) + w(0)),
        'save_panel': scenario(
            bytes([38]) + w(20) + w(21) + bytes([37]) + w(20) + w(21) + bytes([22, 255]),
            idle(2) + widget(0, 0) + widget(1, 3, 3) + widget(2, 0) + answer(0) + idle(2) +
            widget(3, 1) + idle(2)),
        'name_panel': scenario(
            bytes([44, 21, 1]) + text('\x10') + bytes([45, 22, 255]),
            idle(2) + widget(4, 2, 0x21) + widget(5, 6) + widget(6, 0) + idle(3)),
        'settings_panel': scenario(
            bytes([107, 200]),
            click(True) + idle(2) + click(True) + idle(2) + widget(8, 4) + widget(9, 5) +
            widget(10, 1) + widget(11, 0) + answer(1) + idle(3)),
        'pick_anime': scenario(
            bytes([48]) + w(5) + text('CG01') + bytes([1, 1, 46, 1, 49, 255]),
            move(100, 100) + idle(2) + click() + idle(40)),
        'music_restart': scenario(
            bytes([32]) + text('BGM01') + bytes([34, 33, 108, 106, 105, 255])),
        # A jump to offset 65534, where a 'set' instruction's operands run past the end.
        'overrun': scenario(bytes([16]) + w(65534)),
    }
    for name, data in seeds.items():
        write('interpreter', name, data)


def evaluate_seeds():
    seeds = {
        'less_than': bytes([0, 22]) + w(3) + bytes([0, 21]) + w(5) + bytes([8, 21]) + w(10) +
        bytes([3, 0]),
        'left_over': bytes([0, 21]) + w(1) + bytes([21]) + w(2) + bytes([0]),
        'bad_code': bytes([0, 21]) + w(5) + bytes([30, 0]),
        'divide': bytes([0, 21]) + w(7) + bytes([21]) + w(0) + bytes([13, 21]) + w(7) +
        bytes([19, 21]) + w(2) + bytes([14, 0]),
        'shifts': bytes([0, 21]) + w(1) + bytes([21]) + w(33) + bytes([16, 21]) + w(1) +
        bytes([19, 21]) + w(28) + bytes([17, 0]),
        'flag': bytes([0, 23]) + w(4095) + bytes([23]) + w(4096) + bytes([0]),
        'at_end': bytes([1, 21, 0xFF]),
        'unary': bytes([0, 21]) + w(9) + bytes([19, 18, 20, 22]) + w(300) + bytes([12, 0]),
    }
    for name, data in seeds.items():
        write('evaluate', name, data)


def profile_seeds():
    seeds = {
        'installed': b'TAMRIK\0DatPath\0/media/cdrom/TAMRIK/\0'
                     b'[TAMRIK]\r\nExePath=/home/a/TAMRIK/\r\nDatPath=x\r\n',
        'other_sections': b'tamrik\0datpath\0/d/\0[Other]\nDatPath=no\n\n[Tamrik]\n'
                          b'; comment\nExePath = "/q/"\n[Last]\nk=v',
        'no_section': b'TAMRIK\0DatPath\0/x/\0DatPath=/loose/\nkey\n=value\n',
        'empty': b'TAMRIK\0DatPath\0\0',
        'sjis': b'TAMRIK\0DatPath\0C:\\\x83\x51\x81\x5b\x83\x80\\\0[TAMRIK]\nDatPath=\x82\xa0\xff\n',
    }
    for name, data in seeds.items():
        write('profile', name, data)


def slot(reso=100, mouse=1, speed=32, source=1, names=(b'', b'', b'', b''), work=None,
         flag=None, signature=b'Morvane\0'):
    header = bytearray(64)
    header[0:len(signature)] = signature
    header[8:12] = bytes([reso, mouse, speed, source])
    for i, n in enumerate(names):
        header[16 + 12 * i:16 + 12 * i + len(n)] = n
    work = work or {}
    flag = flag or {}
    return (bytes(header) + b''.join(w(work.get(i, 0)) for i in range(256)) +
            b''.join(w(flag.get(i, 0)) for i in range(256)))


def slot_seeds():
    names = tuple(n.encode('shift_jis') for n in ('山田', '花子', '太郎', '亜'))
    saved = slot(120, 3, 48, 2, names, {10: 4, 11: 25, 100: -5, 255: 32767}, {0: 0xFFFF, 7: 1})
    seeds = {
        # As a save writes it, with the month and day in work[10] and work[11].
        'saved': saved + bytes([10, 11]),
        'short': saved[:64],
        'one_short': saved[:-1],
        'no_signature': slot(names=names, signature=b'Other\0\0\0', work={1: 7}),
        # A header of no zero byte (its last name runs into the variables), and a file of none.
        'header_without_zero': b'\xff' * 64 + saved[64:],
        'without_zero': b'\x41' * 1088,
        # Name macros, a cut double-byte character and settings out of range.
        'odd_names': slot(250, 99, 0, 9, (b'\x10\x11', b'\x82', b'\x03\x04ABCDEFGHIJ', b'\x1f')),
    }
    for name, data in seeds.items():
        write('slot', name, data)


def bmp(header, width, height, bits, compression=0, colours=0, extra=b'', pixels=b''):
    """A BMP file: file header, a header of `header` bytes, extra (masks, palette), pixels."""
    if header == 12:
        info = struct.pack('<IHHHH', 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
    else:
        info = struct.pack('<IiiHHIIiiII', header, width, height, 1, bits, compression,
                           len(pixels), 2835, 2835, colours, 0)
        info += bytes(header - len(info))
    offset = 14 + len(info) + len(extra)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + extra + pixels


def bmp_seeds():
    def palette(n, size=4):
        return b''.join(bytes([i * 37 & 255, i * 91 & 255, 255 - i * 13 & 255, 0][:size])
                        for i in range(n))

    def masks(*m):
        return b''.join(struct.pack('<I', v) for v in m)

    v4 = bytearray(bmp(108, 2, 2, 32, 3, pixels=bytes(range(16))))
    v4[54:70] = masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    seeds = {
        '1bit': bmp(40, 9, 2, 1, extra=palette(2), pixels=bytes([0xA5, 0x80, 0, 0, 0x5A, 0, 0, 0])),
        '4bit_short_palette': bmp(40, 3, 2, 4, colours=5, extra=palette(5),
                                  pixels=bytes([0x12, 0x30, 0, 0, 0x45, 0xF0, 0, 0])),
        '8bit': bmp(40, 2, 2, 8, extra=palette(256), pixels=bytes([1, 255, 0, 0, 7, 8, 0, 0])),
        '16bit': bmp(40, 2, 2, 16, pixels=bytes([0xFF, 0x7F, 0x00, 0x7C, 0x1F, 0, 0xE0, 3])),
        '16bit_565': bmp(40, 2, 1, 16, 3, extra=masks(0xF800, 0x7E0, 0x1F),
                         pixels=bytes([0xFF, 0xFF, 0x00, 0xF8])),
        '24bit_top_down': bmp(40, 2, -2, 24, pixels=bytes(range(16))),
        '32bit': bmp(40, 2, 1, 32, pixels=bytes(range(8))),
        'v4_fields': bytes(v4),
        'v5': bmp(124, 1, 1, 24, pixels=bytes([1, 2, 3, 0])),
        'core': bmp(12, 3, 2, 8, extra=palette(256, 3), pixels=bytes([0, 1, 2, 0, 3, 4, 5, 0])),
        'rle8': bmp(40, 4, 3, 8, 1, 16, palette(16),
                    bytes([3, 1, 0, 0, 0, 3, 4, 5, 6, 0, 0, 2, 1, 1, 1, 2, 0, 1])),
        'rle4': bmp(40, 5, 2, 4, 2, 16, palette(16),
                    bytes([5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1])),
    }
    for name, data in seeds.items():
        write('bmp', name, data)


def mds(tracks):
    """An MDS descriptor of one session: its three table entries, then (mode, point, sector
    size, byte offset) per track."""
    blocks = 3 + len(tracks)
    head = bytearray(0x58)
    head[0:16] = b'MEDIA DESCRIPTOR'
    head[0x10:0x12] = bytes([1, 3])
    head[0x14:0x16] = w(1)
    head[0x50:0x54] = struct.pack('<I', 0x58)
    session = bytearray(0x18)
    session[0x0A] = blocks
    session[0x0B] = 3
    session[0x14:0x18] = struct.pack('<I', 0x70)
    out = bytes(head) + bytes(session)
    for point in (0xA0, 0xA1, 0xA2):
        block = bytearray(0x50)
        block[4] = point
        out += bytes(block)
    for mode, point, size, offset in tracks:
        block = bytearray(0x50)
        block[0] = mode
        block[4] = point
        block[0x10:0x12] = w(size)
        block[0x28:0x30] = struct.pack('<Q', offset)
        out += bytes(block)
    return out


def raw_sector(mode):
    header = b'\0' + b'\xff' * 10 + b'\0' + bytes([0, 2, 0, mode])
    return (header + b'\0' * 2336)[:2352]


# Disc image sheets: the first byte chooses the reader (0 cue, 1 CCD, 2 MDS, 3 raw sectors,
# 4 unread formats with the extension before a zero byte).
def disc_sheet_seeds():
    seeds = {
        'cue_mode1': b'\0FILE "game.bin" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n',
        'cue_mixed': b'\0REM x\nFILE "disc.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n'
                     b'  TRACK 02 MODE2/2352\n    INDEX 00 00:00:30\n    INDEX 01 00:02:30\n'
                     b'  TRACK 03 AUDIO\n    INDEX 01 00:10:00\n',
        'cue_files': b'\0FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 1 00:00:00\nFILE "b.iso" BINARY\n'
                     b'TRACK 2 MODE1/2048\nPREGAP 00:02:00\nINDEX 1 00:00:00\n',
        'ccd': b'\1[CloneCD]\nVersion=3\n[Entry 0]\nPoint=0xa0\n[TRACK 1]\nMODE=0\nINDEX 1=0\n'
               b'[TRACK 2]\nMODE=2\nINDEX 0=1000\nINDEX 1=1150\n[TRACK 3]\nMODE=0\nINDEX 1=9000\n',
        'mds': b'\2' + mds([(0xA9, 1, 2448, 0), (0xAA, 2, 2448, 24480), (0xA9, 3, 2448, 99999)]),
        'raw_mode1': b'\3' + raw_sector(1) * 2,
        'raw_mode2_sub': b'\3' + (raw_sector(2) + b'\xa5' * 96) * 2,
        'chd': b'\4.chd\0MComprHD' + bytes(8),
        'nrg': b'\4.iso\0' + bytes(16) + b'NER5' + bytes(8),
    }
    for name, data in seeds.items():
        write('disc_sheet', name, data)


if __name__ == '__main__':
    slot_seeds()
    interpreter_seeds()
    evaluate_seeds()
    profile_seeds()
    bmp_seeds()
    disc_sheet_seeds()
