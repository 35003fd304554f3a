#!/usr/bin/env python3
"""Checks the resources built into Talvoro.exe (Debian's python3-pefile).

check_resources.py PROGRAM amd64|x86
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_ICON, RT_MENU, RT_DIALOG, RT_STRING, RT_ACCELERATOR = 3, 4, 5, 6, 9
RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24
EN_US = 0x0409
failures = 0


def check(ok, name, detail=""):
    global failures
    print(("PASS " if ok else "FAIL ") + name + (": " + str(detail) if detail != "" else ""))
    if not ok:
        failures += 1


def resources(pe):
    """{(type, id): (language, bytes)} of every resource."""
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for item in kind.directory.entries:
            for language in item.directory.entries:
                data = language.data.struct
                found[(kind.id, item.id)] = (
                    language.id, pe.get_data(data.OffsetToData, data.Size))
    return found


def wide_string(data, at):
    """A NUL-terminated UTF-16 text at `at`, and the offset after it."""
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def string_table(blocks, identifier):
    data = blocks[((identifier >> 4) + 1)]
    at = 0
    for index in range(16):
        (length,) = struct.unpack_from("<H", data, at)
        text = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        at += 2 + 2 * length
        if index == identifier & 15:
            return text
    return None


def menu(data):
    """[(flags, identifier or None, text, children)] of a MENU template."""
    at = 4  # version and header size, both 0

    def items():
        nonlocal at
        result = []
        while True:
            (flags,) = struct.unpack_from("<H", data, at)
            at += 2
            identifier = None
            if not flags & 0x10:  # MF_POPUP has no identifier
                (identifier,) = struct.unpack_from("<H", data, at)
                at += 2
            text, at = wide_string(data, at)
            children = items() if flags & 0x10 else []
            result.append((flags & ~0x80, identifier, text, children))
            if flags & 0x80:  # MF_END
                return result

    return items()


def dialog_ex(data):
    (version, signature, _, ex_style, style, count, x, y, cx, cy) = struct.unpack_from(
        "<HHIIIHhhhh", data, 0)
    at = 26
    fields = {"version": (version, signature), "style": style, "exStyle": ex_style,
              "rect": (x, y, cx, cy)}
    for name in ("menu", "class"):
        if data[at:at + 2] == b"\0\0":
            at += 2
        else:
            _, at = wide_string(data, at)
    fields["title"], at = wide_string(data, at)
    points, weight, italic, charset = struct.unpack_from("<HHBB", data, at)
    fields["font"] = (points, weight, italic, charset, *wide_string(data, at + 6)[:1])
    at = wide_string(data, at + 6)[1]
    controls = []
    for _ in range(count):
        at = (at + 3) & ~3
        _, ex, st, x, y, cx, cy, identifier = struct.unpack_from("<IIIhhhhi", data, at)
        at += 24
        (marker,) = struct.unpack_from("<H", data, at)
        if marker == 0xFFFF:
            (kind,) = struct.unpack_from("<H", data, at + 2)
            at += 4
        else:
            kind, at = wide_string(data, at)
            kind = {"STATIC": 0x82, "BUTTON": 0x80}.get(kind.upper(), kind)
        text, at = wide_string(data, at)
        (extra,) = struct.unpack_from("<H", data, at)
        at += 2 + extra
        controls.append({"class": kind, "style": st,
                         "exStyle": ex, "rect": (x, y, cx, cy), "id": identifier,
                         "text": text})
    fields["controls"] = controls
    return fields


def check_icons(found, group):
    _, data = found[(RT_GROUP_ICON, group)]
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    images = set()
    sound = True
    for i in range(count):
        width, height, _, _, _, bits, _, icon = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        images.add((width, bits))
        header = found.get((RT_ICON, icon), (None, b""))[1]
        if len(header) < 16:
            sound = False
            continue
        _, w, h, _, b = struct.unpack_from("<IiiHH", header, 0)
        sound = sound and w == width == height and h == 2 * width and b == bits
    expected = {(16, 4), (32, 4), (16, 8), (32, 8), (48, 8), (16, 32), (32, 32), (48, 32)}
    check(kind == 1 and count == 8 and images == expected and sound,
          f"icon group {group}: 16 and 32 pixels at 4 bits, 16, 32 and 48 at 8 and 32 bits",
          sorted(images))


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("amd64", "x86"):
        sys.exit(__doc__)
    arch = sys.argv[2]
    pe = pefile.PE(sys.argv[1])
    machine = {"amd64": 0x8664, "x86": 0x14C}[arch]
    check(pe.FILE_HEADER.Machine == machine, f"the program is built for {arch}",
          hex(pe.FILE_HEADER.Machine))
    check(pe.OPTIONAL_HEADER.Subsystem == 2, "it is a Windows GUI program")
    imports = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
    mingw = sorted(d for d in imports if d.startswith(("libstdc++", "libgcc", "libwinpthread")))
    check(not mingw, "it needs no mingw runtime DLL", mingw)

    found = resources(pe)
    languages = {language for language, _ in found.values()}
    check(languages == {EN_US}, "every resource is English (United States)",
          sorted(hex(lang) for lang in languages))

    blocks = {ident: data for (kind, ident), (_, data) in found.items() if kind == RT_STRING}
    check(string_table(blocks, 103) == "Talvoro", 'string 103 is "Talvoro"')
    check(string_table(blocks, 109) == "Talvoro", 'string 109 is "Talvoro"')

    expected_menu = [
        (0x10, None, "&File", [(0, 105, "E&xit", [])]),
        (0x10, None, "Settings", [(0, 32771, "Enable Clipboard Monitor", [])]),
        (0x10, None, "&Help", [(0, 104, "&About ...", [])]),
    ]
    actual_menu = menu(found[(RT_MENU, 109)][1])
    check(actual_menu == expected_menu,
          "menu 109: File > Exit, Settings > Enable Clipboard Monitor (unchecked), "
          "Help > About", actual_menu)

    table = found[(RT_ACCELERATOR, 109)][1]
    accelerators = [struct.unpack_from("<HHHH", table, at)[:3] for at in range(0, len(table), 8)]
    check(accelerators == [(0x10, ord("?"), 104), (0x90, ord("/"), 104)],
          'accelerators 109: Alt with the characters "?" and "/", both 104',
          accelerators)

    about = dialog_ex(found[(RT_DIALOG, 103)][1])
    check(about["version"] == (1, 0xFFFF) and about["style"] == 0x80C800C8
          and about["rect"] == (0, 0, 127, 48) and about["title"] == "Talvoro"
          and about["font"] == (8, 0, 0, 1, "MS Shell Dlg"),
          'dialog 103: "Talvoro", 0x80C800C8, 127 x 48, MS Shell Dlg 8',
          {k: about[k] for k in ("style", "rect", "title", "font")})
    expected_controls = [
        {"class": 0x82, "style": 0x50020000, "exStyle": 0, "rect": (7, 7, 113, 14),
         "id": -1, "text": "Talvoro 2012..0.0.1"},
        {"class": 0x80, "style": 0x50030001, "exStyle": 0, "rect": (70, 27, 50, 14),
         "id": 1, "text": "OK"},
    ]
    check(about["controls"] == expected_controls,
          "dialog 103: the static text and the default OK button", about["controls"])

    check_icons(found, 107)
    check_icons(found, 108)

    fixed = pe.VS_FIXEDFILEINFO[0]
    version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    product = (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
               fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    check(version == product == (2012, 0, 0, 1), "file and product version 2012.0.0.1",
          (version, product))
    tables = {}
    translations = []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID] = {k.decode(): v.decode() for k, v in table.entries.items()}
        if info.Key == b"VarFileInfo":
            for var in info.Var:
                translations.extend(var.entry.values())
    japanese = tables.get(b"041104b0", {})
    check(list(tables) == [b"041104b0"] and japanese.get("FileDescription") == "Talvoro"
          and japanese.get("ProductName") == "Talvoro",
          "the version strings are Japanese (0x0411) in Unicode (1200), named Talvoro",
          tables)
    credit = japanese.get("LegalCopyright", "")
    check("Nagoya Institute of Technology, CC BY 3.0" in credit and "Mei" in credit
          and "NIT ATR503 M001" in credit,
          "the copyright string credits the HTS voices (CC BY 3.0)", credit)
    check(translations == ["0x0411 0x04b0"], "the translation is 0x0411, 1200", translations)

    manifest = ElementTree.fromstring(found[(RT_MANIFEST, 1)][1])
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3"}
    identity = manifest.find("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)
    check(identity is not None
          and identity.get("name") == "Microsoft.Windows.Common-Controls"
          and identity.get("version") == "6.0.6001.18000",
          "the manifest asks for Common Controls 6.0.6001.18000")
    check(identity is not None and identity.get("processorArchitecture") == arch,
          f"for the program's own processor, {arch}",
          identity.get("processorArchitecture") if identity is not None else None)
    level = manifest.find(
        "v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", ns)
    check(level is not None and level.get("level") == "asInvoker"
          and level.get("uiAccess") == "false",
          'the manifest asks for "asInvoker" without UI access')
    # The ANSI code page is UTF-8, so that HTS Engine's fopen takes the data
    # folder's path intact when it has Japanese characters in it.
    ns["ws2019"] = "http://schemas.microsoft.com/SMI/2019/WindowsSettings"
    page = manifest.find("v3:application/v3:windowsSettings/ws2019:activeCodePage", ns)
    check(page is not None and page.text == "UTF-8",
          "the manifest makes UTF-8 the active code page")

    print(f"{failures} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
