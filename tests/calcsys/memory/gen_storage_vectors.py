#!/usr/bin/env python3
"""Reference model of the storage memory's on-image format, written apart from
the C++ code: a full format of a new image file, then files of each class
placed one after another as the log rule places them, with their data
written into the pieces. Writes storage_vectors.txt, which
StorageVolumeTest replays byte for byte."""

import os

SECTORS = [0x270000 + n * 0x10000 for n in range(25)]
SECTOR_KIND, LINK_KIND, FILE_KIND, FRAG_KIND = 0x2000000, 0x1000000, 0x1200000, 0x1300000


def be32(v):
    return v.to_bytes(4, "big")


def be16(v):
    return v.to_bytes(2, "big")


def fnv64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


class Storage:
    def __init__(self):
        self.img = bytearray()
        self.n = 0

    def write(self, address, data):
        if len(self.img) < address:
            self.img.extend(b"\0" * (address - len(self.img)))
        end = address + len(data)
        if len(self.img) < end:
            self.img.extend(b"\0" * (end - len(self.img)))
        self.img[address:end] = data

    def record_address(self, index):
        if index < 2047:
            return SECTORS[0] + 32 * index
        nxt = int.from_bytes(self.img[SECTORS[0] + 0xFFE4:SECTORS[0] + 0xFFE8], "big")
        return nxt + 32 * (index - 2047)

    def record(self, index):
        a = self.record_address(index)
        return bytes(self.img[a:a + 32])

    def sector(self, k):
        r = self.record(k)
        return [int.from_bytes(r[i:i + 4], "big") for i in (0, 4, 8, 12, 16)] + [int.from_bytes(r[20:22], "big")]

    def format_full(self):
        for base in SECTORS:
            self.write(base, b"\xff" * 0x10000)
        for n in range(25):
            r = bytearray(b"\xff" * 32)
            r[0:4] = be32(SECTOR_KIND + n + 1)
            r[4:8] = be32(SECTORS[n])
            if n == 0:
                r[8:12] = be32(0x00FF0001)
            if n == 1:
                r[12:16] = be32(0x0FFFFFFF)
            r[16:20] = be32(1)
            self.write(SECTORS[0] + 32 * n, bytes(r))
            self.n = n + 1
        self.write(SECTORS[0] + 0xFFE0, be32(LINK_KIND + 1))

    def free_sectors(self):
        return sum(1 for k in range(25) if (self.sector(k)[2] >> 16) == 0xFFFF and self.sector(k)[3] != 0x0FFFFFFF)

    def free_bytes(self):
        if self.n < 26:
            return 0x180000
        return None

    def log_end(self):
        for index in range(self.n - 1, 24, -1):
            r = self.record(index)
            if int.from_bytes(r[0:4], "big") & 0x0FFF0000 == FRAG_KIND:
                off = int.from_bytes(r[16:18], "big")
                ln = int.from_bytes(r[18:20], "big")
                return (off + ln) | 0xF, int.from_bytes(r[14:16], "big")
        return None, 0

    def plan(self, cls, wanted):
        e, last = self.log_end()
        fixed = cls in (4, 5)
        new = lambda length: (length, last + 1, 0, True)
        if e is None or e == 0xFFFF:
            if cls == 7:
                return new(0x10000)
            if fixed and e is None:
                return -12 if wanted > 0xFFFF else new(wanted)
            return new(min(wanted, 0x10000))
        if cls == 2:
            u = e | 0x1FFF
            if u != 0xFFFF:
                return (min(wanted, 0xFFFF - u), last, u + 1, False)
            return new(min(wanted, 0x10000))
        if fixed:
            if wanted <= 0xFFFF - e:
                return (wanted, last, e + 1, False)
            return -12 if wanted > 0xFFFF else new(wanted)
        if cls == 7:
            return new(0x10000)
        return (min(wanted, 0xFFFF - e), last, e + 1, False)

    def sector_alloc(self, value):
        best = None
        for k in range(25):
            s = self.sector(k)
            if (s[2] >> 16) == 0xFFFF and (s[3] >> 16) == 0xFFFF and (best is None or s[4] < self.sector(best)[4]):
                best = k
        if best is None:
            return -4
        self.write(SECTORS[0] + 32 * best + 8, be32(value))
        return best

    def piece_address(self, logical, offset):
        for k in range(25):
            if self.sector(k)[2] == logical:
                return SECTORS[k] + offset
        return -26

    def append(self, record):
        self.write(self.record_address(self.n), record)
        self.n += 1

    def create_file(self, file_id, name, cls, size):
        """File record, then its fragments and data. Returns the fragment indexes."""
        # Dry run: every piece placeable and every new sector available.
        saved = bytes(self.img), self.n
        free = self.free_sectors()
        pieces = []
        remaining = size
        while remaining > 0:
            p = self.plan(cls, remaining)
            if p == -12:
                self.img, self.n = bytearray(saved[0]), saved[1]
                return -12
            if p[3]:
                if free == 0:
                    self.img, self.n = bytearray(saved[0]), saved[1]
                    return -4
                free -= 1
                self.sector_alloc(p[1])
            rec = bytearray(b"\xff" * 32)
            rec[0:4] = be32(FRAG_KIND + 4000)  # placeholder so the log end moves
            rec[14:16] = be16(p[1])
            rec[16:18] = be16(p[2])
            rec[18:20] = be16(p[0] - 1)
            self.append(bytes(rec))
            pieces.append(p)
            remaining -= min(p[0], remaining)
        self.img, self.n = bytearray(saved[0]), saved[1]
        # The real run.
        file_word = FILE_KIND + file_id
        rec = bytearray(b"\xff" * 32)
        rec[0:4] = be32(file_word)
        rec[4:8] = be32(0xFFFFFFFF)
        for i, c in enumerate(name):
            rec[8 + 2 * i:10 + 2 * i] = be16(ord(c))
        file_index = self.n
        self.append(bytes(rec))
        used = {int.from_bytes(self.record(i)[0:4], "big") & 0xFFFF for i in range(25, self.n)
                if int.from_bytes(self.record(i)[0:4], "big") & 0x0FFF0000 == FRAG_KIND}
        count = 0
        remaining = size
        written = 0
        while remaining > 0:
            length, logical, offset, new_sector = self.plan(cls, remaining)
            if new_sector:
                self.sector_alloc(logical)
            frag_id = min(i for i in range(1, 4094) if i not in used)
            used.add(frag_id)
            count += 1
            rec = bytearray(b"\xff" * 32)
            rec[0:4] = be32(FRAG_KIND + frag_id)
            rec[4:8] = be32(file_word)
            rec[8:10] = be16(cls)
            rec[12:14] = be16(count)
            rec[14:16] = be16(logical)
            rec[16:18] = be16(offset)
            rec[18:20] = be16(length - 1)
            self.append(bytes(rec))
            take = min(length, remaining)
            self.write(self.piece_address(logical, offset), file_data(file_id, written, take))
            written += take
            remaining -= take
        for k in range(1, count + 1):
            self.write(self.record_address(file_index + k) + 10, be16(count))
        return list(range(file_index, file_index + count + 1))


def file_data(file_id, start, count):
    return bytes(((file_id * 31 + j) * 7) & 0xFF for j in range(start, start + count))


# Files placed in this order: (id, name, class, size).
FILES = [
    (1, "A.txt", 1, 0x1235),
    (2, "B.txt", 1, 100),
    (3, "C.g1a", 2, 0x3000),
    (4, "D.g1l", 4, 0xE000),
    (5, "E.bin", 1, 0x25000),
    (6, "F.g1m", 6, 40),
    (7, "G.g1n", 5, 0x10000),
    (8, "H.g1e", 3, 0x800),
]


def main():
    s = Storage()
    s.format_full()
    out = []
    out.append("# Storage memory reference vectors (gen_storage_vectors.py); do not edit.")
    out.append("format %x %d %d %x %016x" % (len(s.img), s.n, s.free_sectors(), s.free_bytes(), fnv64(s.img)))
    for n in range(25):
        out.append("record %d %s" % (n, s.record(n).hex()))
    out.append("link %s" % bytes(s.img[SECTORS[0] + 0xFFE0:SECTORS[0] + 0x10000]).hex())
    for file_id, name, cls, size in FILES:
        result = s.create_file(file_id, name, cls, size)
        if isinstance(result, int):
            out.append("create %d %s %d %x %d" % (file_id, name, cls, size, result))
            continue
        out.append("create %d %s %d %x %d" % (file_id, name, cls, size, len(result) - 1))
        for index in result:
            out.append("record %d %s" % (index, s.record(index).hex()))
    out.append("end %d %d %016x" % (s.n, s.free_sectors(), fnv64(s.img)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "storage_vectors.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
