UPDATE %s SET vxFlag = vxFlag & ~1
