# Writes OUTPUT: the HTML notice NOTICE with the plain text LICENSE appended as preformatted text.
file(READ ${NOTICE} notice)
file(READ ${LICENSE} text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
string(REPLACE "</body>" "<pre>${text}</pre>\n</body>" page "${notice}")
file(WRITE ${OUTPUT} "${page}")
