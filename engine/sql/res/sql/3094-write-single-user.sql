UPDATE vxSysTable SET VX_Mono = ? WHERE VX_Type = ?
