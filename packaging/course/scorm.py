#!/usr/bin/env python3
"""Writes the course package: the page's site as a SCORM 1.2 package a
learning management system takes (a zip with imsmanifest.xml at its root,
one SCO whose page is index.html, every file of the package listed as that
resource's file, the page's title as the course's).

    python3 packaging/course/scorm.py SITE_DIR OUT.zip

The package holds the page's files only: a service worker or a web app
manifest the site may have is left out (a course's player is not the
place to install the page from).  The zip's entries are in a fixed order
with a fixed time, so the same site gives the same bytes.
"""

import html
import os
import re
import sys
import zipfile
from xml.sax.saxutils import quoteattr, escape

# What a site may have that a course package does not carry.
LEFT_OUT = re.compile(r"(^|/)(sw\.js|service-worker\.js|[^/]*\.webmanifest|manifest\.json)$")
MANIFEST = "imsmanifest.xml"
ZIP_TIME = (2004, 6, 7, 0, 0, 0)


def page_title(site):
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        m = re.search(r"<title>(.*?)</title>", f.read(), re.S)
    if not m:
        raise SystemExit("scorm: %s/index.html has no title" % site)
    return html.unescape(m.group(1).strip())


def site_files(site):
    """The package's files, relative to the site, '/' separated, sorted."""
    names = []
    for root, _, files in os.walk(site):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if rel != MANIFEST and not LEFT_OUT.search(rel):
                names.append(rel)
    if "index.html" not in names:
        raise SystemExit("scorm: no index.html in %s (bash scripts/web.sh builds it)" % site)
    return sorted(names)


def manifest(title, files):
    listed = "\n".join("      <file href=%s/>" % quoteattr(name) for name in files)
    return """<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="korvex-course" version="1"
    xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
    xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default="korvex-organization">
    <organization identifier="korvex-organization">
      <title>{title}</title>
      <item identifier="korvex-item" identifierref="korvex-page" isvisible="true">
        <title>{title}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="korvex-page" type="webcontent" adlcp:scormtype="sco" href="index.html">
{listed}
    </resource>
  </resources>
</manifest>
""".format(title=escape(title), listed=listed)


def write(site, out):
    files = site_files(site)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        def add(name, data):
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)

        add(MANIFEST, manifest(page_title(site), files).encode("utf-8"))
        for name in files:
            with open(os.path.join(site, name), "rb") as f:
                add(name, f.read())
    os.replace(tmp, out)
    return files


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: scorm.py SITE_DIR OUT.zip")
    files = write(argv[1], argv[2])
    print("scorm: %s, %d files and the manifest, %d bytes"
          % (argv[2], len(files), os.path.getsize(argv[2])))


if __name__ == "__main__":
    main(sys.argv)
