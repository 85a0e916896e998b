UPDATE vxSysLibre SET VX_Pos = ?, VX_Type = ?, VX_Len = ? WHERE VX_File = ? AND VX_Name = ?
