CREATE TABLE vxSysAbonnement (VX_SiteGUID uuid NOT NULL, VX_IdArticle smallint NOT NULL, VX_LastReplication integer NOT NULL, CONSTRAINT PK_VXSYSABONNEMENT PRIMARY KEY (VX_SiteGUID, VX_IdArticle))
