UPDATE vxSysTable SET VX_VodexVersion = ? WHERE VX_Type = ?
