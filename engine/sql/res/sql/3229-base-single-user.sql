SELECT VX_Mono FROM vxSysTable WHERE VX_Type = ?
