INSERT INTO vxSysLibre (VX_File,VX_Name,VX_Pos,VX_Type,VX_Len) VALUES (?,?,?,?,?)
