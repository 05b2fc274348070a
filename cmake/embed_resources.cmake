# Writes OUT: a C++ source holding every file under the folders in DIRS
# ("|"-separated) as a byte array, registered with the layer's resource table
# before main runs.
string(REPLACE "|" ";" dirs "${DIRS}")
set(body "")
set(table "")
set(n 0)
foreach(dir ${dirs})
  file(GLOB_RECURSE files RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  foreach(rel ${files})
    file(READ ${dir}/${rel} hex HEX)
    string(LENGTH "${hex}" len)
    math(EXPR size "${len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "static const unsigned char r${n}[] = {${bytes}0};\n")
    string(APPEND table "  {\"${rel}\", r${n}, ${size}},\n")
    math(EXPR n "${n} + 1")
  endforeach()
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from resources/: do not edit.\n#include \"platform/core/resource.h\"\n\nnamespace {\n${body}\nconst platform::EmbeddedResource table[] = {\n${table}  {nullptr, nullptr, 0}};\nconst bool registered = (platform::registerResources(table, ${n}), true);\n}  // namespace\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
