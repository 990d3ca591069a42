# Writes the manual page of tallowen-cli from its own --help, so the two always agree.
#   cmake -DCLI=path/to/tallowen-cli -DOUTPUT=tallowen-cli.1 -DVERSION=x.y.z -P cli_manpage.cmake
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tallowen-cli --help failed: ${rc}")
endif()
# roff: a backslash is written "\e"; a line must not start with "." or "'".
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUTPUT} ".TH TALLOWEN-CLI 1 \"\" \"Tallowen ${VERSION}\" \"User Commands\"
.SH NAME
tallowen-cli \\- work on Tallowen budget files from a terminal
.SH SYNOPSIS
.B tallowen-cli
.RI [ options ] \" COMMAND \" [ arguments ]
.SH DESCRIPTION
.B tallowen-cli
runs the same core as the desktop program
.BR tallowen (1)
from a terminal.
Results go to standard output (as JSON with
.B --json
where a command offers it), errors as one line to standard error.
The text below is the program's own
.BR --help .
.SH OPTIONS AND COMMANDS
.nf
${help}.fi
.SH EXIT STATUS
0 on success, 1 on a failure, 2 on a usage error.
.SH ENVIRONMENT
.TP
.B HOME\\fR, \\fBXDG_CONFIG_HOME
Where the settings file
.I marrowby.ini
(under
.IR $XDG_CONFIG_HOME ,
by default
.IR ~/.config )
and the budget files (under
.IR ~/Documents/Tallowen )
are found.
.SH SEE ALSO
.BR tallowen (1)
")
