// SPDX-License-Identifier: GPL-3.0-or-later
// Reads tessarin-export's ADIF file with an independent parser (adif-parser-ts from npm) and
// checks every field of the short log in short_conlog.txt.
// node check.js <file.adi>
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { AdifParser } = require("adif-parser-ts");

const adif = AdifParser.parseAdi(fs.readFileSync(process.argv[2], "utf8"));
assert.equal(adif.header.adif_ver, "3.1.0");
assert.equal(adif.header.programid, "Tessarin");
assert.match(adif.header.programversion, /^\d+\.\d+\.\d+$/);
assert.match(adif.header.created_timestamp, /^\d{8} \d{6}$/);
const common = { my_gridsquare: "KN12PQ", station_callsign: "LZ1JH/P" };
assert.deepEqual(adif.records, [
    { call: "LZ6Z", qso_date: "20160507", time_on: "1401", band: "2m", freq: "144.3",
      mode: "SSB", rst_sent: "59", rst_rcvd: "59", stx: "1", srx: "1",
      gridsquare: "KN13OL", ...common, comment: "first <tnx>" },
    { call: "LZ3A", qso_date: "20160507", time_on: "2359", band: "70cm", freq: "432.2",
      mode: "CW", rst_sent: "599", rst_rcvd: "599", stx: "2", srx: "14", srx_string: "014 SF",
      gridsquare: "KN12QP", ...common },
    // KN1 is no locator: no GRIDSQUARE.
    { call: "YO5KDX/P", qso_date: "20160508", time_on: "0002", band: "23cm", freq: "1296.2",
      mode: "SSB", rst_sent: "59", rst_rcvd: "59", stx: "3", srx: "31", ...common },
]);
console.log("adif-parser-ts read 3 records, every field as expected");
