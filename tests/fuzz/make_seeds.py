#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/corpus/<target>/ (run from anywhere)."""
import io
import os
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def option(byte, *fields):
    """An option byte, a line feed and the fields separated by line feeds."""
    return bytes([byte]) + b"\n" + "\n".join(fields).encode("utf-8")


def zipped(members):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            z.writestr(name, data)
    return buffer.getvalue()


def docx(body):
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
             'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.'
             'openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
            '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
            '2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    document = ('<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/'
                'wordprocessingml/2006/main"><w:body>' + body + '</w:body></w:document>')
    return zipped([("[Content_Types].xml", types), ("_rels/.rels", rels), ("word/document.xml", document)])


def epub(chapters):
    container = ('<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:'
                 'container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/'
                 'oebps-package+xml"/></rootfiles></container>')
    manifest = "".join(f'<item id="c{i}" href="c{i}.xhtml" media-type="application/xhtml+xml"/>'
                       for i in range(len(chapters)))
    spine = "".join(f'<itemref idref="c{i}"/>' for i in range(len(chapters)))
    opf = ('<?xml version="1.0" encoding="utf-8"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" '
           'unique-identifier="id"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">x'
           '</dc:identifier><dc:title>T</dc:title></metadata><manifest>' + manifest + '</manifest><spine>' + spine
           + '</spine></package>')
    members = [("mimetype", "application/epub+zip"), ("META-INF/container.xml", container),
               ("OEBPS/content.opf", opf)]
    for i, body in enumerate(chapters):
        members.append((f"OEBPS/c{i}.xhtml", '<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/'
                        '1999/xhtml"><head><title>c</title></head><body>' + body + '</body></html>'))
    return zipped(members)


def pdf(pages):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for text in pages:
        stream = f"BT /F1 12 Tf 72 720 Td ({text}) Tj ET"
        objects.append(f"<< /Length {len(stream)} >>\nstream\n{stream}\nendstream")
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {len(objects)} 0 R "
                       "/Resources << /Font << /F1 3 0 R >> >> >>")
        kids.append(f"{len(objects)} 0 R")
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>"
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode("latin-1")
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    out += "".join(f"{o:010d} 00000 n \n" for o in offsets).encode()
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    return out


# Query language: option bits 0 words, 1 case, 2 regex, 3 context words, 4 context regex, 5 OR, 6 not in
# context, 7 type+pos; fields: search text, context terms, metadata condition, spans and sort digits.
for i, fields in enumerate([
        (0x01, "the dog"), (0x01, "walk* the"), (0x81, "_VBD"), (0x01, "the||dog||\\||x"),
        (0x01, "[a,b] * home"), (0x00, "colou?r"), (0x01, "\\? \\* \\+"), (0x04, "^walk.*$"),
        (0x05, "(?i)colou?r"), (0x06, "walk[ed]"), (0x81, "*_VB* the_DT"), (0x01, "walk_VB*_walk"),
        (0x29, "the", "dog||he", "", "339"), (0x49, "the", "walk*", "", "225"),
        (0x01, "the", "", "doc_id >= 0 AND doc_file_name LIKE 'a%'"),
        (0x01, "go", "", "doc_id IN (1, 2) OR NOT (token_count BETWEEN 1 AND 3)"),
        (0x01, "walk * * home", "", "", "006")]):
    put("fuzz_query", f"seed{i:02d}", option(*fields))

# Indexers: option bits 0-2 pick the indexer (0-3 simple word with four definitions, 4-5 simple word with
# dictionary word breaks, 6 word_POS_headword, 7 bibertag); bit 3 reads the rest as UTF-16.
put("fuzz_indexers", "simple", option(0x00, "The cat sat on the mat. 12 apples, e.g. don't"))
put("fuzz_indexers", "empty_matches", option(0x02, "xx yx xy"))
put("fuzz_indexers", "nonspace", option(0x03, "  lead and  trail  \n"))
put("fuzz_indexers", "dictionary", option(0x04, "我們是中國的學生。abc中国2024年 私の名前は田中です ภาษาไทย"
                                             " ສະບາຍດີ ភាសាខ្មែរ မြန်မာစာ \u0e01\u0e31\u200d\ufe00"))
put("fuzz_indexers", "dictionary_empty_matches", option(0x05, "x中x国xx。カタカナ"))
put("fuzz_indexers", "tagged", option(0x06, "The_DT_the cats_NNS_cat sat_VBD __SP x_ a__b_c\n"))
put("fuzz_indexers", "bibertag", option(0x07, "The ^dt=the\ncats ^nns=cat\nbad line\n\r\nx y=z=w\n"))
put("fuzz_indexers", "headwords", option(0x00, "go\t->\tgoes\twent\ngo\tgone\n\tnothing\n"))
put("fuzz_indexers", "utf16", bytes([0x08]) + b"\n" + "Caf\u00e9 na\u00efve".encode("utf-16-le") + b"\x00\xd8a\x00")
put("fuzz_indexers", "utf16_dictionary", bytes([0x0c]) + b"\n" + "中国".encode("utf-16-le") + b"\x00\xd8"
    + "\u0e01\u0e31".encode("utf-16-le") + b"\x00\xdc")

# Text filters: option bits 0 header, 1 footer, 2 non-embedded tags, 3 embedded tags, 4 numbers replaced,
# 5 each digit, 6 user characters, 7 every class group; fields: header start and end, footer start, tag
# start and end, embedded marker, characters, then the text.
put("fuzz_text_filters", "all_on", option(0x3f, "<teiHeader>", "</teiHeader>", "<footer>", "<", ">", "_",
                                          "", "<teiHeader>x\ny</teiHeader>The <b>cat</b>_NN 1,000 and 42\n"
                                          "<footer>gone"))
put("fuzz_text_filters", "all_digits", option(0x10, "", "", "", "", "", "", "", "in 1999 and \u0663\u0664"))
put("fuzz_text_filters", "user_chars", option(0x40, "", "", "", "", "", "", "a-z]\\", "abc ]z-a \\"))
put("fuzz_text_filters", "classes", option(0x84, "", "", "", "\\[", "\\]", "", "#@", "x [tag] y \u00e9\u0301 $5"))
put("fuzz_text_filters", "regex_tags", option(0x07, "(a|b)+", "\\d{2,}", "(?=z)", "\\p{Lu}", "\\b", "",
                                              "", "ab12 Zed\nA12 z"))

# Documents.
put("fuzz_get_content_docx", "paragraphs", docx('<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t xml:space="preserve">'
                                                ' world</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell'
                                                '</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>'))
put("fuzz_get_content_epub", "book", epub(["<p>One <b>two</b></p>", "<h1>Three</h1><p>four&amp;five</p>"]))
put("fuzz_get_content_pdf", "two_pages", pdf(["Hello PDF world", "Second page"]))
put("fuzz_get_content_html", "page", '<!DOCTYPE html><html><head><title>T</title><style>p{}</style>'
                                     '<script>x()</script></head><body><p>One &amp; two<br>three</p>'
                                     '<table><tr><td>cell</td></tr></table></body></html>')
put("fuzz_get_content_html", "broken", "<p>unclosed <b>tags &unknown; <!-- c --> <![CDATA[x]]>")
put("fuzz_get_content_xml", "tei", '<?xml version="1.0"?><!DOCTYPE t [<!ENTITY e "ent">]><TEI><teiHeader>h'
                                   '</teiHeader><text><p>Some &e; text</p><p>more<![CDATA[ raw ]]></p></text></TEI>')
# XHTML: named HTML entities are looked up, other entity references are dropped.
put("fuzz_get_content_xhtml", "page", '<?xml version="1.0" encoding="utf-8"?><html xmlns="http://www.w3.org/1999/'
                                      'xhtml"><head><title>t</title></head><body><p>Caf&eacute; &amp; na&iuml;ve'
                                      '&nbsp;&hellip;&#x263A;</p><p>&nosuch; end</p></body></html>')
put("fuzz_get_content_srt", "cues", "1\n00:00:01,000 --> 00:00:02,000\nHello there\n\n2\n00:00:03,000 --> "
                                    "00:00:04,000\nSecond line  \n<i>styled</i>\n")
put("fuzz_get_content_sub", "frames", "{0}{25}Hello|there\n{26}{50}Second\n{x}{y}kept\n")
# Plain text: the first byte picks the codec (low seven bits, index into the encoding list) and the error
# mode (high bit set: undecodable bytes dropped).
put("fuzz_get_content_txt", "utf8_sig", b"\x08\xef\xbb\xbfCaf\xc3\xa9 na\xc3\xafve\r\nline two\r")
put("fuzz_get_content_txt", "utf16", b"\x03\xff\xfeh\x00i\x00\x00\xd8")
put("fuzz_get_content_txt", "utf32", b"\x00\xff\xfe\x00\x00h\x00\x00\x00")
put("fuzz_get_content_txt", "utf7", b"\x06Hi +AGE- there +2D3eAQ-")
put("fuzz_get_content_txt", "shift_jis", bytes([0x80 | 55]) + "日本語のテキスト".encode("shift_jis") + b"\x81")
put("fuzz_get_content_txt", "iso2022_jp", bytes([50]) + "日本語".encode("iso2022_jp"))
put("fuzz_get_content_txt", "gb18030", bytes([86]) + "中文文本".encode("gb18030"))
put("fuzz_get_content_txt", "cp1252", bytes([93]) + "na\u00efve \u20ac".encode("cp1252") + b"\x81")

# Settings stream: the factory file is copied from a build by hand; a few small streams besides.
put("fuzz_settings_stream", "short_values", b"b\x01i\x05\x00\x00\x00r" + bytes(8) + b"t\x02\x00\x00\x00ab"
    + b"l\x01\x00\x00\x00\x01\x00\x00\x00x" + b"m\x01\x00\x00\x00\x01\x00\x00\x00k\x01\x00\x00\x00v")
