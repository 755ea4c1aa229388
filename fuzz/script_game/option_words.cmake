# Writes OUTPUT: for every script command handler, the words it can take as
# options or as the words of its forms, one row per handler:
# - a game command's handler (int ScriptX(CScriptCall&) defined in a source
#   under SOURCE_DIR) is given the quoted words of its source file that begin
#   with "-" or a capital letter (option words, the words of a command's forms
#   such as PC, TARGET, Item, PCDELAY+); a file holds one command group, whose
#   tables are all offered to each of its commands. A file of the group that
#   defines no handler (the option tables of a command in files of their
#   own) gives its words to the handlers of its folder whose file names begin
#   as its own does, or to every handler of its folder when none does;
# - an engine command's handler (int X(CScriptEngine&, ...)) is given the
#   words of its own body, in a row named "engine:X";
# - a source that reads a comparison (CompareValueOp) or a script state
#   (GetScriptStateID) is given the words those read, taken from the files
#   that hold them (RULES_FILE, STATES_FILE), a state also with its "!".
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.cpp)
list(SORT sources)

# The quoted words of a text that can stand as options or form words.
function(option_words text out)
  string(REGEX MATCHALL "\"[-+]?[A-Za-z][A-Za-z0-9_+]*[-+]?\"" quoted "${text}")
  set(words "")
  foreach(word ${quoted})
    string(LENGTH "${word}" length)
    # Option words are short; longer quoted words are message texts.
    if(length GREATER 20)
      continue()
    endif()
    string(REGEX MATCH "^\"(-|[A-Z])" usable "${word}")
    if(usable)
      list(APPEND words ${word})
    endif()
  endforeach()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# The comparison words and the state names, from their homes.
file(READ ${RULES_FILE} rules)
string(REGEX MATCHALL "strcmp\\(op, \"[^\"]+\"\\)" ops "${rules}")
set(comparisons "")
foreach(op ${ops})
  string(REGEX REPLACE "strcmp\\(op, (\"[^\"]+\")\\)" "\\1" op "${op}")
  list(APPEND comparisons ${op})
endforeach()
file(READ ${STATES_FILE} statesText)
string(REGEX MATCH "kScriptStates\\[\\] = {[^;]*;" statesTable "${statesText}")
string(REGEX MATCHALL "\"[A-Z]+\"" stateNames "${statesTable}")
set(states "")
foreach(name ${stateNames})
  string(REGEX REPLACE "\"([A-Z]+)\"" "\"!\\1\"" negated "${name}")
  list(APPEND states ${name} ${negated})
endforeach()
if(NOT comparisons OR NOT states)
  message(FATAL_ERROR "option_words.cmake: no comparison words in ${RULES_FILE} or no states in ${STATES_FILE}")
endif()

function(read_words source out)
  file(READ ${source} text)
  option_words("${text}" words)
  if(text MATCHES "CompareValueOp\\(")
    list(APPEND words ${comparisons})
  endif()
  if(text MATCHES "GetScriptStateID\\(")
    list(APPEND words ${states})
  endif()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# First pass: the handlers of each file, and the words of the files with none.
set(handlerFiles "")
set(looseFiles "")
foreach(source ${sources})
  file(READ ${source} text)
  if(text MATCHES "\nint Script[A-Za-z0-9_]+\\(CScriptCall&")
    list(APPEND handlerFiles ${source})
  elseif(text MATCHES "\nint [A-Za-z0-9_]+\\(CScriptEngine&[ a-z]*, const CScriptLine&[ a-z]*\\) {")
    list(APPEND engineFiles ${source})
  else()
    list(APPEND looseFiles ${source})
  endif()
endforeach()

# The first word of a file's name (party_select_options.cpp: party).
function(stem_head source out)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_.*" "" head "${name}")
  set(${out} "${head}" PARENT_SCOPE)
endfunction()

set(rows "")
foreach(source ${handlerFiles})
  file(READ ${source} text)
  read_words(${source} words)
  get_filename_component(folder ${source} DIRECTORY)
  stem_head(${source} head)
  # The loose files of the folder: those that begin as this one, else all
  # of them when none of the folder's handler files begins as they do.
  foreach(loose ${looseFiles})
    get_filename_component(looseFolder ${loose} DIRECTORY)
    if(NOT looseFolder STREQUAL folder)
      continue()
    endif()
    stem_head(${loose} looseHead)
    set(owned FALSE)
    foreach(other ${handlerFiles})
      get_filename_component(otherFolder ${other} DIRECTORY)
      stem_head(${other} otherHead)
      if(otherFolder STREQUAL folder AND otherHead STREQUAL looseHead)
        set(owned TRUE)
      endif()
    endforeach()
    if(looseHead STREQUAL head OR NOT owned)
      read_words(${loose} looseWords)
      list(APPEND words ${looseWords})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES words)
  list(JOIN words ", " joined)
  string(REGEX MATCHALL "\nint Script[A-Za-z0-9_]+\\(CScriptCall&" handlers "${text}")
  foreach(handler ${handlers})
    string(REGEX REPLACE "\nint (Script[A-Za-z0-9_]+)\\(CScriptCall&" "\\1" name "${handler}")
    string(APPEND rows "{\"${name}\", {${joined}}},\n")
  endforeach()
endforeach()

# The engine's commands: each handler's own body, up to the next.
foreach(source ${engineFiles})
  file(READ ${source} text)
  string(REGEX MATCHALL "\nint [A-Za-z0-9_]+\\(CScriptEngine&[ a-z]*, const CScriptLine&[ a-z]*\\) {" heads "${text}")
  set(rest "${text}")
  foreach(head ${heads})
    string(FIND "${rest}" "${head}" at)
    string(LENGTH "${head}" headLength)
    math(EXPR bodyAt "${at} + ${headLength}")
    string(SUBSTRING "${rest}" ${bodyAt} -1 rest)
    string(FIND "${rest}" "\nint " next)
    string(SUBSTRING "${rest}" 0 ${next} body)
    option_words("${body}" words)
    if(body MATCHES "GetScriptStateID\\(")
      list(APPEND words ${states})
    endif()
    string(REGEX REPLACE "\nint ([A-Za-z0-9_]+)\\(.*" "\\1" name "${head}")
    # The command's own name stands in its messages.
    list(REMOVE_ITEM words "\"${name}\"")
    list(REMOVE_DUPLICATES words)
    list(JOIN words ", " joined)
    string(APPEND rows "{\"engine:${name}\", {${joined}}},\n")
  endforeach()
endforeach()

file(WRITE ${OUTPUT}.new "// Made at build time by fuzz/script_game/option_words.cmake.\n${rows}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
