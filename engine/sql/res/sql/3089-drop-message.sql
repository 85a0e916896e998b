DELETE FROM vxSysMessage WHERE vxNumber = ?
