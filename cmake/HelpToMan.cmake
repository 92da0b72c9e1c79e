# Writes a manual page (roff, section 1) from a program's --help text, so the page and
# the program can never disagree. Run with cmake -P:
#
#   cmake -DPROGRAM=path/to/prog -DNAME=prog -DVERSION=1.2.3 -DOUTPUT=prog.1
#         [-DSEE_ALSO=other,programs] [-DHELP_COMMAND=command;printing;help] -P HelpToMan.cmake
#
# The program is asked for --help-all first (every option), then --help. The text is read
# in the layout that Qt's command-line parser prints:
#
#   Usage: prog [options] FILE...       -> SYNOPSIS (the program's own path replaced by NAME)
#   One or more description lines.      -> NAME (the first sentence) and DESCRIPTION
#
#   Options:                            -> a section per heading line that ends in ":"
#     -o, --output <PATH>  Text that    -> a tagged paragraph per entry (two leading spaces,
#                          goes on.        the text after a gap of two or more spaces, and
#                                          lines indented further continuing it)
#   Any other line.                     -> a paragraph of the current section
cmake_minimum_required(VERSION 3.25)

foreach(required NAME VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "HelpToMan: -D${required}=... is required")
  endif()
endforeach()

# Placeholders keep CMake's list syntax (";" and square brackets) out of the way while
# the text is handled line by line.
string(ASCII 1 _semicolon)
string(ASCII 2 _open)
string(ASCII 3 _close)

function(_help_text out)
  if(DEFINED HELP_COMMAND)
    set(commands "HELP_COMMAND")
  elseif(DEFINED PROGRAM)
    set(commands "ALL;HELP")
  else()
    message(FATAL_ERROR "HelpToMan: -DPROGRAM=... or -DHELP_COMMAND=... is required")
  endif()
  foreach(kind IN LISTS commands)
    if(kind STREQUAL "HELP_COMMAND")
      set(command ${HELP_COMMAND})
    elseif(kind STREQUAL "ALL")
      set(command "${PROGRAM}" --help-all)
    else()
      set(command "${PROGRAM}" --help)
    endif()
    # A program that opens a window instead of printing its help fails, it does not hang.
    execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_QUIET TIMEOUT 60)
    if(result EQUAL 0 AND text MATCHES "^Usage: ")
      set(${out} "${text}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "HelpToMan: ${command} printed no help text starting with \"Usage: \"")
endfunction()

# Text for roff: backslashes, dashes and control characters at the start of a line.
function(_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An entry's term: option names bold, value placeholders italic.
function(_roff_term text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|[ ,])(-[-A-Za-z0-9?]+)" "\\1\\\\fB\\2\\\\fR" text "${text}")
  string(REGEX REPLACE "<([^>]+)>" "\\\\fI<\\1>\\\\fR" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_restore text out)
  string(REPLACE "${_semicolon}" ";" text "${text}")
  string(REPLACE "${_open}" "[" text "${text}")
  string(REPLACE "${_close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

_help_text(help)
string(REPLACE ";" "${_semicolon}" help "${help}")
string(REPLACE "[" "${_open}" help "${help}")
string(REPLACE "]" "${_close}" help "${help}")
string(REPLACE "\r" "" help "${help}")
string(REGEX REPLACE "\n+$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

string(TOUPPER "${NAME}" title)
_roff("${NAME}" name_roff)
set(page ".TH ${title} 1 \"\" \"Pivarel ${VERSION}\" \"User Commands\"\n")

# The usage line: the program as it was started is replaced by its name.
list(POP_FRONT lines usage)
string(REGEX REPLACE "^Usage: +[^ ]+ *" "" usage "${usage}")
_roff("${usage}" usage)

# Description lines up to the first empty one.
set(description "")
while(lines)
  list(GET lines 0 line)
  if(line STREQUAL "")
    break()
  endif()
  list(POP_FRONT lines line)
  list(APPEND description "${line}")
endwhile()
set(summary "${NAME}")
if(description)
  list(GET description 0 first)
  string(REGEX REPLACE "\\. .*$" "" summary "${first}")
  string(REGEX REPLACE "\\.$" "" summary "${summary}")
endif()
_roff("${summary}" summary)
string(APPEND page ".SH NAME\n${name_roff} \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B ${name_roff}\n${usage}\n")
if(description)
  string(APPEND page ".SH DESCRIPTION\n")
  set(separator "")
  foreach(line IN LISTS description)
    _roff("${line}" line)
    string(APPEND page "${separator}${line}\n")
    set(separator ".PP\n")
  endforeach()
endif()

# Sections, entries and their continuation lines.
set(in_entry FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    set(in_entry FALSE)
  elseif(line MATCHES "^([A-Za-z][A-Za-z0-9 ]*):$")
    string(TOUPPER "${CMAKE_MATCH_1}" heading)
    string(APPEND page ".SH ${heading}\n")
    set(in_entry FALSE)
  elseif(line MATCHES "^  ([^ ].*)$")
    set(entry "${CMAKE_MATCH_1}")
    # Words of the term are parted by single spaces (a pattern without nested repeats, so
    # that a long term without a description fails quickly).
    if(entry MATCHES "^([^ ]+( [^ ]+)*)  +(.*)$")
      set(term "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_3}")
    else()
      set(term "${entry}")
      set(text "")
    endif()
    string(STRIP "${term}" term)
    _roff_term("${term}" term)
    string(APPEND page ".TP\n${term}\n")
    if(NOT text STREQUAL "")
      _roff("${text}" text)
      string(APPEND page "${text}\n")
    endif()
    set(in_entry TRUE)
  elseif(in_entry AND line MATCHES "^   +(.*)$")
    _roff("${CMAKE_MATCH_1}" text)
    string(APPEND page "${text}\n")
  else()
    string(STRIP "${line}" text)
    _roff("${text}" text)
    string(APPEND page ".PP\n${text}\n")
    set(in_entry FALSE)
  endif()
endforeach()

string(REPLACE "," ";" SEE_ALSO "${SEE_ALSO}")
list(REMOVE_ITEM SEE_ALSO "${NAME}")
if(SEE_ALSO)
  string(APPEND page ".SH SEE ALSO\n")
  set(references "")
  foreach(other IN LISTS SEE_ALSO)
    _roff("${other}" other)
    list(APPEND references ".BR ${other} (1)")
  endforeach()
  list(JOIN references ",\n" references)
  string(APPEND page "${references}\n")
endif()
string(APPEND page ".PP\nThe HTML help is installed in share/pivarel/help under the install prefix.\n")

_restore("${page}" page)
file(WRITE "${OUTPUT}" "${page}")
