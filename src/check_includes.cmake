# Run by the build (src/CMakeLists.txt) on one folder of src/: every include
# of its sources and headers must be found from the folder's include root,
# which holds only that folder and the folders below it. A path with a ".."
# part or an absolute path reaches past the root to any folder of the tree,
# upward ones included, so either fails the build here; so does an include
# of a macro, whose path the check cannot see.
#   cmake -DFOLDER=<dir> [-DTOP_ONLY=1] -DSTAMP=<file> -P check_includes.cmake
if(TOP_ONLY)
  file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
else()
  file(GLOB_RECURSE files ${FOLDER}/*.cpp ${FOLDER}/*.h)
endif()
set(failures 0)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "#[ \t]*include|__has_include")
  foreach(line ${lines})
    if(line MATCHES "(#[ \t]*include(_next)?|__has_include(_next)?[ \t]*\\()[ \t]*[\"<]([^\">]*)[\">]")
      set(path "${CMAKE_MATCH_4}")
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
        message("${file}: the include \"${path}\" leaves the include root; name it from the root (\"folder/file.h\")")
        math(EXPR failures "${failures} + 1")
      endif()
    # An include of a macro's text names no path the check can read: it could
    # reach anywhere, so it is refused; the file is named instead.
    elseif(line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      message("${file}: the include \"${CMAKE_MATCH_2}\" is a macro, which the check cannot follow; name the file from the root (\"folder/file.h\")")
      math(EXPR failures "${failures} + 1")
    elseif(line MATCHES "__has_include(_next)?[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)")
      message("${file}: the include \"${CMAKE_MATCH_2}\" is a macro, which the check cannot follow; name the file from the root (\"folder/file.h\")")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) reach past the include root of ${FOLDER}")
endif()
file(TOUCH ${STAMP})
