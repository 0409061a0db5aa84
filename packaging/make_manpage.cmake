# Writes the man page of lexoria-cli from its --help texts: the command list, then each command's help.
# Run as: cmake -DCLI=<lexoria-cli> -DVERSION=<version> -DOUT=<lexoria-cli.1> -P make_manpage.cmake
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lexoria-cli --help failed: ${rc}")
endif()

# roff: a backslash is written \e, and a line starting with . or ' is protected by \&.
function(roff_block text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page ".TH LEXORIA-CLI 1 \"\" \"Lexoria ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nlexoria-cli \\- build corpora and run Lexoria's corpus tools from the command line\n")
string(APPEND page ".SH SYNOPSIS\n.B lexoria-cli\n.I COMMAND\n[\n.I ARGS...\n]\n")
string(APPEND page ".SH DESCRIPTION\nThe command-line front end of Lexoria: the same engines as the desktop program, "
                   "their results as TSV or JSON on standard output, messages on standard error.\n")
roff_block("${usage}" usage_roff)
string(APPEND page ".PP\n.nf\n${usage_roff}.fi\n.SH COMMANDS\n")

string(REGEX MATCHALL "\n  [a-z]+  " names "${usage}")
foreach(entry ${names})
  string(STRIP "${entry}" name)
  execute_process(COMMAND ${CLI} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lexoria-cli ${name} --help failed: ${rc}")
  endif()
  roff_block("${help}" help_roff)
  string(APPEND page ".SS ${name}\n.nf\n${help_roff}.fi\n")
endforeach()

string(APPEND page ".SH ENVIRONMENT\n.TP\n.B OPENAI_API_KEY\nThe key of the chat commands (also read from a .env file "
                   "in the working directory).\n.TP\n.B OPENAI_BASE_URL\nThe chat service's address.\n")
string(APPEND page ".SH SEE ALSO\n.BR lexoria (1)\n")
file(WRITE "${OUT}" "${page}")
