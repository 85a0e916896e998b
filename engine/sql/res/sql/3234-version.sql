SELECT lVers FROM VX_Version()
