UPDATE %s SET vxFlag = vxFlag | ? WHERE vxMarq = ?
