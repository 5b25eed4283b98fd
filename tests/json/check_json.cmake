# tq73ctl's JSON against the schemas of schemas/, with Debian's python3-jsonschema (scripts/install-deps).
set(TQ73_CHECK_JSON /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/json/check_json.py --schemas ${PROJECT_SOURCE_DIR}/schemas)

# Sets `folder` to a folder in which the tests that require the fixture JsonOutputs keep what tq73ctl printed as
# JSON (tests/support/json_outputs.h): it is emptied before the first of them, and every document in it is
# checked after the last.
function(tq73_check_json_outputs folder)
    set(outputs ${CMAKE_CURRENT_BINARY_DIR}/json-outputs)
    add_test(NAME JsonOutputsCleared COMMAND ${CMAKE_COMMAND} -E rm -rf ${outputs})
    add_test(NAME JsonOutputsMatchTheirSchemas COMMAND ${TQ73_CHECK_JSON} --outputs ${outputs})
    set_tests_properties(JsonOutputsCleared PROPERTIES FIXTURES_SETUP JsonOutputs)
    set_tests_properties(JsonOutputsMatchTheirSchemas PROPERTIES FIXTURES_CLEANUP JsonOutputs)
    if(NOT TQ73_WINE_TESTS)
        set_tests_properties(JsonOutputsCleared JsonOutputsMatchTheirSchemas PROPERTIES LABELS testbed)
    endif()
    set(${folder} ${outputs} PARENT_SCOPE)
endfunction()
