# Seeds: a loose page and an archived one with a wrap, breaks and an odd end.
file(MAKE_DIRECTORY ${corpus})
file(WRITE ${corpus}/loose "0ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\r\n\r\nxy\r\nz")
file(WRITE ${corpus}/archived "1ab\r\ncd\ne\rfg\r\n")
