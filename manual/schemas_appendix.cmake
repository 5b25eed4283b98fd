# cmake -DSCHEMAS=folder -DOUT=file -P schemas_appendix.cmake: writes the manual's appendix that shows each of
# tq73ctl's JSON Schemas as the folder holds it, so that the manual shows no other.
set(names configuration port list run watch receipt)
file(WRITE ${OUT} [=[
## JSON Schemas {#schemas}

tq73ctl の `--json` の出力と記録（`--receipt`）の行の形です（JSON Schema draft 2020-12）。各文書は、その種類を示す
`format` と、その種類の約束の版 `version` で始まります。これらのファイルは Linux では `/usr/share/tq73set/schemas/`
にあります。

The shapes of tq73ctl's `--json` output and of its receipt lines (JSON Schema draft 2020-12). Each document
begins with `format`, its kind, and `version`, the version of that kind's contract. On Linux these files are in
`/usr/share/tq73set/schemas/`.

]=])
foreach(name ${names})
    file(READ ${SCHEMAS}/${name}.schema.json text)
    file(APPEND ${OUT} "### ${name}.schema.json {#schema-${name}}\n\n```json\n${text}```\n\n")
endforeach()
