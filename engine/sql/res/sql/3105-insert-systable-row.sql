INSERT INTO vxSysTable (VX_VodexVersion,VX_DescVersion,VX_Creator,VX_Type,VX_Mono,VX_Version,VX_TrigVersion) VALUES(?,?,?,?,0,?,?)
